#include "forms/downloadprogress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <future>

namespace tavik {

DownloadProgress::DownloadProgress(QWidget *parent, const QString &title, const QString &cancelText)
    : QProgressDialog(parent)
{
    setObjectName(QStringLiteral("DownloadProgress"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto *cancel = new QPushButton(cancelText, this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    setCancelButton(cancel);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setMinimumWidth(280);
    setRange(0, 0); // busy until the size is known
    setLabelText(progressText(0, 0));
    // Cancel (and the close box, and Escape) only ask the work to stop; the
    // window stays until the work has ended.
    connect(this, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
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

FetchProgress DownloadProgress::fetchCallback()
{
    return [this](std::uint64_t received, std::uint64_t expected) {
        step_ = -1;
        total_ = expected;
        done_ = received;
        return !cancelled_.load();
    };
}

UpgradeProgress DownloadProgress::upgradeCallback()
{
    return [this](UpgradeStep step, std::uint64_t done, std::uint64_t total) {
        step_ = static_cast<int>(step);
        total_ = total;
        done_ = done;
        return !cancelled_.load();
    };
}

void DownloadProgress::refresh()
{
    const int step = step_.load();
    const std::uint64_t done = done_.load();
    const std::uint64_t total = total_.load();
    if (total > 0 && done <= total) {
        // Whole per mille keeps the value within int for any size.
        setRange(0, 1000);
        setValue(static_cast<int>(done * 1000 / total));
    } else {
        setRange(0, 0);
    }
    if (step == static_cast<int>(UpgradeStep::Unpacking))
        setLabelText(QStringLiteral("%1 / %2").arg(done).arg(total));
    else if (step < 0 || step == static_cast<int>(UpgradeStep::Storing))
        setLabelText(progressText(done, total));
}

UpgradeOutcome DownloadProgress::run(const std::function<UpgradeOutcome()> &work)
{
    std::future<UpgradeOutcome> result = std::async(std::launch::async, work);
    QEventLoop loop;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &loop, [&] {
        refresh();
        if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            loop.quit();
    });
    timer.start(50);
    loop.exec();
    return result.get();
}

} // namespace tavik
