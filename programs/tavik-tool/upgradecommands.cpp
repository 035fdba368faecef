#include "upgradecommands.h"

#include "app/folders.h"
#include "app/upgrademessages.h"
#include "text/settings.h"
#include "update/upgrade.h"
#include "update/versioncheck.h"

#include <ostream>

namespace tavik::tool {

namespace {

const char *flag(bool value)
{
    return value ? "true" : "false";
}

// Prints the dialog's message for an outcome, with its reason: on out when
// the upgrade was installed, on err otherwise.
int report(ToolContext &context, const UpgradeOutcome &outcome)
{
    const bool installed = outcome.status == UpgradeStatus::Installed;
    std::ostream &stream = installed ? context.out : context.err;
    stream << context.state.messages.text(upgradeMessageKey(outcome.status));
    if (!outcome.reason.empty())
        stream << ' ' << outcome.reason;
    stream << '\n';
    return installed ? Success : Failure;
}

int check(ToolContext &context)
{
    if (!context.readDatabaseVersion())
        return Failure;
    // The marker is only read: the tool says what the next start of the
    // window would announce, and leaves the announcement to it.
    const OnlineCheckResult result =
        runOnlineChecks(context.state.firstArgument, updateBaseUrl(), context.state.DatabaseVersion,
                        programVersionMarkerPath(context.state.folders.userDataDir), ProgramVersion,
                        onlineCheckFetchOptions(), {}, false);
    context.out << "NewDatabaseAvailable=" << flag(result.newDatabaseAvailable) << '\n'
                << "OfflineMode=" << flag(result.offlineMode) << '\n'
                << "NewProgram=" << flag(result.program.statusNote) << '\n'
                << "Announce=" << flag(result.program.announce) << '\n';
    if (!result.offlineReason.empty())
        context.err << "tavik-tool: offline: " << result.offlineReason << '\n';
    return Success;
}

int install(ToolContext &context, const std::string &file)
{
    if (!context.readDatabaseVersion())
        return Failure;
    return report(context, installArchiveFromFile(file, context.state.folders.upgradeDir, context.state.DatabaseCode));
}

int download(ToolContext &context)
{
    if (!context.readDatabaseVersion())
        return Failure;
    const std::string baseUrl = updateBaseUrl();
    if (baseUrl.empty()) {
        context.err << "tavik-tool: no update server (TAVIK_UPDATE_URL is empty)\n";
        return Failure;
    }
    // The dialog relies on the start-up's database check; the tool makes it
    // first. An unreachable server is offline mode, where there is no download.
    const DatabaseCheckResult database =
        CheckDatabaseVersion(baseUrl, context.state.DatabaseVersion, onlineCheckFetchOptions());
    if (database.offline) {
        context.err << context.state.messages.text("frmupgrade.message09") << ' ' << database.offlineReason << '\n';
        return Failure;
    }
    return report(context, downloadAndInstall(baseUrl, database.newDatabase, context.state.folders.upgradeDir,
                                              context.state.DatabaseCode));
}

int remove(ToolContext &context)
{
    const std::vector<std::filesystem::path> failed = removeUpgrade(context.state.folders.upgradeDir);
    for (const std::filesystem::path &entry : failed)
        context.err << context.state.messages.text("frmupgrade.message16") << ' ' << entry.string() << '\n';
    return failed.empty() ? Success : Failure;
}

} // namespace

int upgradeCommand(ToolContext &context, const Arguments &args)
{
    if (args.size() == 1 && args[0] == "check")
        return check(context);
    // Without a home folder there is no place for upgrades.
    if (context.state.folders.upgradeDir.empty() && !args.empty() &&
        (args[0] == "install" || args[0] == "download" || args[0] == "remove")) {
        context.fail("frmmain.message48");
        return Failure;
    }
    if (args.size() == 2 && args[0] == "install")
        return install(context, args[1]);
    if (args.size() == 1 && args[0] == "download")
        return download(context);
    if (args.size() == 1 && args[0] == "remove")
        return remove(context);
    return UsageError;
}

} // namespace tavik::tool
