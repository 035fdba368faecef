#include "forms/downloadprogress.h"

#include <QCoreApplication>
#include <QLocale>

namespace tavik {

DownloadProgress::DownloadProgress(QWidget *parent, const QString &title)
    : QProgressDialog(parent)
{
    setObjectName(QStringLiteral("DownloadProgress"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setMinimumWidth(280);
    setRange(0, 0); // busy until the size is known
    setLabelText(progressText(0, 0));
    show();
    QCoreApplication::processEvents();
}

QString DownloadProgress::progressText(std::uint64_t received, std::uint64_t expected)
{
    const QLocale locale;
    const QString arrived = locale.formattedDataSize(static_cast<qint64>(received));
    if (expected == 0)
        return arrived;
    return arrived + QStringLiteral(" / ") + locale.formattedDataSize(static_cast<qint64>(expected));
}

void DownloadProgress::update(std::uint64_t received, std::uint64_t expected)
{
    if (expected > 0 && received <= expected) {
        // Whole per mille keeps the value within int for any size.
        setRange(0, 1000);
        setValue(static_cast<int>(received * 1000 / expected));
    } else {
        setRange(0, 0);
    }
    setLabelText(progressText(received, expected));
}

FetchProgress DownloadProgress::callback()
{
    return [this](std::uint64_t received, std::uint64_t expected) {
        update(received, expected);
        QCoreApplication::processEvents();
        return !wasCanceled();
    };
}

} // namespace tavik
