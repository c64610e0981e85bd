/*
 * Checks how a command line turns into a SetupRequest: ParseCommandLine splits it into a map of
 * key=value pairs, ChooseRoad picks one of four roads from that map and whether the product is
 * installed, and ResolveSetupRequest settles folder, number, switches and log from the parsed
 * line, Setup.ini and the installed product. Each row passes a whole command line through the same
 * parser.
 */
#include "app/setup_request.h"

#include <gtest/gtest.h>

namespace {

// Readable names so that a failing row prints the road; "?" covers any value outside the four.
const char* RoadName(Road road) {
    switch (road) {
    case Road::InstallFlow: return "InstallFlow";
    case Road::MaintenanceFlow: return "MaintenanceFlow";
    case Road::SilentInstall: return "SilentInstall";
    case Road::SilentUninstall: return "SilentUninstall";
    }
    return "?";
}

// Whole command lines as Windows hands them over, through the parser to the road.
TEST(ChooseRoad, FromCommandLines) {
    struct Case {
        const wchar_t* CommandLine;
        int Installed;
        Road Expected;
    };
    // Exactly "Uninstall=1" wins over everything and ignores Installed. Any other pair, unless it
    // is exactly "quiet=0", makes a silent install. With "quiet=0" or no pair, Installed picks
    // maintenance over install. A word without '=' and "quiet=" with nothing after it keep the
    // interactive road.
    const Case table[] = {
        {LR"("C:\m\Setup.exe")", 0, Road::InstallFlow},
        {LR"("C:\m\Setup.exe")", 1, Road::MaintenanceFlow},
        {LR"("C:\m\Setup.exe"   )", 1, Road::MaintenanceFlow},
        {LR"("C:\m\Setup.exe" quiet=0 TARGETDIR=D:\P NUM=3)", 0, Road::InstallFlow},
        {LR"("C:\m\Setup.exe" quiet=0 Uninstall=1)", 1, Road::MaintenanceFlow},
        {LR"("C:\m\Setup.exe" quiet=1)", 0, Road::SilentInstall},
        {LR"("C:\m\Setup.exe" quiet=1)", 1, Road::SilentInstall},
        {LR"("C:\m\Setup.exe" NUM=3)", 0, Road::SilentInstall},
        {LR"("C:\m\Setup.exe" quiet=00)", 0, Road::SilentInstall},
        {LR"("C:\m\Setup.exe" Quiet=0)", 0, Road::SilentInstall},  // keys are case-sensitive
        {LR"("C:\m\Setup.exe" Uninstall=yes)", 1, Road::SilentInstall},
        {LR"("C:\m\Setup.exe" uninstall=1)", 1, Road::SilentInstall},
        {LR"("C:\m\Setup.exe" Uninstall=1)", 0, Road::SilentUninstall},  // whatever Installed says
        {LR"("C:\m\Setup.exe" Uninstall=1 TARGETDIR="D:\Pel Mora\")", 1, Road::SilentUninstall},
        {LR"("C:\m\Setup.exe" quiet=1 Uninstall=1)", 1, Road::SilentUninstall},
        {LR"("C:\m\Setup.exe" flag)", 0, Road::InstallFlow},  // no pair: interactive
        {LR"("C:\m\Setup.exe" quiet=)", 0, Road::InstallFlow},
    };
    for (const Case& c : table) {
        EXPECT_STREQ(RoadName(ChooseRoad(ParseCommandLine(c.CommandLine).Map, c.Installed == 1)), RoadName(c.Expected))
            << testing::PrintToString(std::wstring(c.CommandLine)) << " installed=" << c.Installed;
    }
}

// Quotes are stripped first, then trailing backslashes. In the fourth row the line ends in '\',
// not a quote, so no quote goes, one backslash is removed and the quote before it stays.
TEST(TargetDirFromCommandLine, StripsQuotesThenBackslashes) {
    const std::pair<const wchar_t*, const wchar_t*> table[] = {
        {LR"("D:\Pel Mora\")", LR"(D:\Pel Mora)"},
        {LR"(""D:\P\\"")", LR"(D:\P)"},
        {LR"(D:\P)", LR"(D:\P)"},
        {LR"(D:\P\"\)", LR"(D:\P\")"},  // quotes only at the very end are removed before backslashes
        {LR"(")", L""},
    };
    for (const auto& [value, expected] : table) EXPECT_EQ(TargetDirFromCommandLine(value), expected) << testing::PrintToString(std::wstring(value));
}

// The folder, the number and the switches every road starts from, settled
// once: the command line's only on the silent roads, else the registered
// installation's folder, else Setup.ini's.
TEST(ResolveSetupRequest, SettlesFolderNumberAndSwitchesOnce) {
    SetupIni medium;
    medium.TargetDir = L"C:\\From\\Ini";
    medium.Num = 5;
    const InstalledProduct none;
    const InstalledProduct installed{true, false, L"D:\\Installed\\"};
    struct Case {
        const wchar_t* Arguments;
        const InstalledProduct* Installed;
        Road Expected;
        const wchar_t* TargetDir;
        int Num;
        bool PlanOnly;
    };
    // Interactive rows ignore TARGETDIR and NUM but still honour PLAN=1. An installed folder is
    // kept as registered, trailing backslash included. Silent rows take TARGETDIR trimmed, as in
    // the TargetDirFromCommandLine table; NUM=x gives 0 and PLAN=yes is not a plan. Uninstall
    // takes TARGETDIR but keeps NUM from Setup.ini.
    const Case cases[] = {
        {L"", &none, Road::InstallFlow, L"C:\\From\\Ini", 5, false},
        {L"", &installed, Road::MaintenanceFlow, L"D:\\Installed\\", 5, false},
        {L"quiet=0 TARGETDIR=E:\\Typed NUM=44 PLAN=1", &none, Road::InstallFlow, L"C:\\From\\Ini", 5, true},
        {L"quiet=1", &installed, Road::SilentInstall, L"D:\\Installed\\", 5, false},
        {L"quiet=1 TARGETDIR=\"E:\\Pel Mora\\\\\" NUM=44", &installed, Road::SilentInstall, L"E:\\Pel Mora", 44, false},
        {L"NUM=x PLAN=1", &none, Road::SilentInstall, L"C:\\From\\Ini", 0, true},
        {L"quiet=1 PLAN=yes", &none, Road::SilentInstall, L"C:\\From\\Ini", 5, false},
        {L"Uninstall=1 TARGETDIR=E:\\Other\\ NUM=44", &installed, Road::SilentUninstall, L"E:\\Other", 5, false},
        {L"Uninstall=1 PLAN=1", &none, Road::SilentUninstall, L"C:\\From\\Ini", 5, true},
    };
    for (const Case& c : cases) {
        const std::wstring line = std::wstring(L"\"C:\\m\\Setup.exe\" ") + c.Arguments;
        SetupRequest request = ResolveSetupRequest(ParseCommandLine(line), L"C:\\m", medium, true, *c.Installed);
        SCOPED_TRACE(testing::PrintToString(line));
        EXPECT_STREQ(RoadName(request.RoadTaken), RoadName(c.Expected));
        EXPECT_EQ(request.TargetDir, c.TargetDir);
        EXPECT_EQ(request.Num, c.Num);
        EXPECT_EQ(request.PlanOnly, c.PlanOnly);
        EXPECT_EQ(request.SetupFolder, L"C:\\m");
        EXPECT_EQ(request.Medium.TargetDir, L"C:\\From\\Ini") << "Setup.ini's value itself stays";
    }
    // LOG is given twice and the last one is kept; SUPPRESSMSGBOXES=1 makes the request
    // unattended.
    SetupRequest logged = ResolveSetupRequest(
        ParseCommandLine(L"S.exe quiet=1 LOG=\"C:\\a b.log\" LOG=C:\\last.log SUPPRESSMSGBOXES=1"), L"C:\\m", medium,
        true, none);
    EXPECT_EQ(logged.Log, L"C:\\last.log");
    EXPECT_TRUE(logged.Unattended);
}

}  // namespace
