#pragma once

#include "update/fetch.h"

#include <QProgressDialog>

namespace tavik {

// The small window shown while an upgrade archive downloads: how much has
// arrived, of how much when the server said. The download runs on the user
// interface thread; the progress callback keeps this window painted.
// It has no cancel button; closed nonetheless, it abandons the download.
class DownloadProgress final : public QProgressDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadProgress)

public:
    DownloadProgress(QWidget *parent, const QString &title);

    // For FetchOptions::progress: updates the window and handles pending
    // events; false once the user abandoned the download.
    FetchProgress callback();

    // The text shown for received bytes of expected (0: unknown).
    static QString progressText(std::uint64_t received, std::uint64_t expected);

private:
    void update(std::uint64_t received, std::uint64_t expected);
};

} // namespace tavik
