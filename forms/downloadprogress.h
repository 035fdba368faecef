#pragma once

#include "update/fetch.h"
#include "update/upgrade.h"

#include <QProgressDialog>

#include <atomic>
#include <functional>

namespace tavik {

// The small window shown while an upgrade is downloaded or installed: how
// much has arrived, of how much when the server said, then how many entries
// are unpacked. The work runs on a thread of its own while this window keeps
// the user interface painted; its Cancel button ends the work at once (the
// transfer is abandoned, nothing is installed, nothing stays behind).
class DownloadProgress final : public QProgressDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadProgress)

public:
    DownloadProgress(QWidget *parent, const QString &title, const QString &cancelText);

    // The callbacks for the work thread: they record how far it is and tell
    // it to stop once the user cancelled. Safe to call from any thread.
    FetchProgress fetchCallback();
    UpgradeProgress upgradeCallback();

    // Runs work on its own thread and handles this window's events until it
    // ends; returns its outcome.
    UpgradeOutcome run(const std::function<UpgradeOutcome()> &work);

    // True once Cancel was pressed (or the window closed).
    bool cancelRequested() const { return cancelled_.load(); }

    // The text shown for received bytes of expected (0: unknown).
    static QString progressText(std::uint64_t received, std::uint64_t expected);

private:
    void refresh();

    std::atomic<bool> cancelled_{false};
    std::atomic<int> step_{-1}; // -1 while downloading, else an UpgradeStep
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
};

} // namespace tavik
