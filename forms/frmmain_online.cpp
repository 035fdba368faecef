#include "forms/frmmain.h"

#include "app/folders.h"
#include "forms/prompts.h"
#include "text/settings.h"
#include "update/versioncheck.h"

#include <QLabel>

namespace tavik {

// At start-up, the offline switch and the two online checks. The fetches block the start, as the whole start-up
// does; the main window is shown only afterwards. Each check has its deadline (onlineCheckDeadline), so that a
// server that drips its answer cannot hold the start for longer.
void TForm1::runOnlineChecks()
{
    const OnlineCheckResult result =
        tavik::runOnlineChecks(state_.firstArgument, updateBaseUrl(), state_.DatabaseVersion,
                               programVersionMarkerPath(state_.folders.userDataDir), ProgramVersion,
                               onlineCheckFetchOptions(), [this](const OnlineCheckResult &database) {
                                   state_.OfflineMode = database.offlineMode;
                                   state_.NewDatabaseAvailable = database.newDatabaseAvailable;
                                   if (database.newDatabaseAvailable)
                                       prompts_.showMessage(this, message("frmmain.message35"));
                               });
    state_.OfflineMode = result.offlineMode;
    state_.NewDatabaseAvailable = result.newDatabaseAvailable;
    if (result.program.statusNote)
        StatusBar1Panel1->setText(QLatin1Char(' ') + message("frmmain.message41"));
    if (result.program.announce)
        prompts_.showMessage(this, message("frmmain.message41") + QLatin1Char(' ') + message("frmmain.message42"));
}

} // namespace tavik
