// Localised texts: every text the user sees is a string of the resource
// library IntallerRes.dll with an English default that travels with its id.
#pragma once
#include <windows.h>
#include <string>

struct TextDef {
    int Id;
    const wchar_t* DefaultText;
};

// The string table. The resource library (resources/) holds the same ids.
namespace Text {
inline constexpr TextDef Publisher{1997, L"Orvanti Company"};
inline constexpr TextDef HelpLink{1998, L"http://www.orvanti.com"};
inline constexpr TextDef DisplayNameSuffix{1999, L""};
inline constexpr TextDef NotEnoughSpace{2001, L"There is not enough disk space."};
inline constexpr TextDef DiskSpaceQueryFailed{2002,
    L"Get disk space failed.\nYou do not have sufficient security privileges to install software on this computer.Please contact your system administrator or log off and log-in again as an administrator."};
inline constexpr TextDef RegistryCreateFailed{2003, L"Error\xFF1AUnable to Create the registry information!"};
inline constexpr TextDef FileMissing{2005, L"File :'%s' does not exist!"};
inline constexpr TextDef UninstallShortcut{2008, L"Uninstall Pelmora 2016"};
inline constexpr TextDef NotElevated{2009,
    L"You do not have sufficient security privileges to install software on this computer.Please contact your system administrator or log off and log-in again as an administrator."};
inline constexpr TextDef ProductRunning{2010, L"Pelmora is running,please close the application and then try again."};
inline constexpr TextDef Installed64On32Medium{2011,
    L"A 64-bit version of Pelmora 2016 has been installed , Please uninstall it before installing the 32-bit version."};
inline constexpr TextDef MsiInstallFailed{2012, L"Msi Install Failed!"};
inline constexpr TextDef UninstallFailed{2013, L"Failed to uninstall!"};
inline constexpr TextDef UninstallQuestion{2014, L"\nAre you sure you want to uninstall this product?\n"};
inline constexpr TextDef ProductName{2015, L"Pelmora2016"};
inline constexpr TextDef RegisterFailed{2017, L"Failed to Register,Please reinstall!"};
inline constexpr TextDef WebsiteShortcut{2018, L"Website"};
inline constexpr TextDef ConverterShortcut{2019, L"Deviro DER Evizezu Davezo Rezezidor"};
inline constexpr TextDef AnotherInstance{2021,
    L"Another instance of this setup is already running. Please wait for the other instance to finish and then try again."};
inline constexpr TextDef MutexName{2022, L"Pelmora2016"};
inline constexpr TextDef Installed32On64Medium{2023,
    L"A 32-bit version of Pelmora 2016 has been installed , Please uninstall it before installing the 64-bit version."};
inline constexpr TextDef Medium64OnSystem32{2024, Installed64On32Medium.DefaultText};
// The library keeps it; the Welcome page no longer asks: a used folder that is
// not the registered installation's is refused (FolderOfAnotherProgram).
inline constexpr TextDef FolderNotEmpty{2026, L"%s is not empty. Are you sure you want to install to this position?"};
inline constexpr TextDef PathInputError{2027, L"Path input error, please input again."};
// Text 2028 has two English defaults: the welcome page's has no blank after "names:".
inline constexpr TextDef InvalidPathCharsWelcome{2028,
    L"Invalid characters in path name.\nThe following characters are not valid in path names:/ : * ? \" < > |"};
inline constexpr TextDef InvalidPathCharsFeature{2028,
    L"Invalid characters in path name.\nThe following characters are not valid in path names: / : * ? \" < > |"};
inline constexpr TextDef DriveRootRefused{2029,
    L"The software is not installed on the disk root directory, please input again."};
inline constexpr TextDef BrowseTitle{2032, L"Please  Select the installation Path."};
inline constexpr TextDef InstallFailed{2033, L"Failed to install,Please reinstall!"};
// %s: the program's full path, then its exit code.
inline constexpr TextDef ExitCodeFailed{2150, L"'%s' ended with exit code %s."};
inline constexpr TextDef RestartNeeded{2151,
    L"Pelmora 2016 has been installed. Restart the computer to complete the installation."};
// %s: the library's full path. Shown in English: the library holds the translations.
inline constexpr TextDef ResourceLibraryMissing{2152,
    L"The setup cannot show its pages: the resource library '%s' is missing.\nCopy the complete installation medium and start Setup.exe again."};
inline constexpr TextDef ResourceLibraryDamaged{2153,
    L"The setup cannot show its pages: the resource library '%s' is damaged or incomplete.\nCopy the complete installation medium and start Setup.exe again."};
inline constexpr TextDef UnattendedNeedsSilentRoad{2154,
    L"SUPPRESSMSGBOXES=1 cannot be combined with quiet=0: the wizard cannot run without windows."};
inline constexpr TextDef CommandLineHelp{2155,
    L"Setup.exe [key=value ...]\n"
    L"Without keys the wizard installs Pelmora 2016, or maintains it when it is installed.\n\n"
    L"quiet=1 - install without pages (any key=value pair does, unless quiet=0)\n"
    L"quiet=0 - run the wizard\n"
    L"Uninstall=1 - with a silent run: remove the product\n"
    L"TARGETDIR=<folder> - the installation folder (in double quotes when it holds blanks)\n"
    L"NUM=<number> - the configuration number of the licence\n"
    L"LOG=<file> - append a diagnostic log of the run (UTF-8)\n"
    L"SUPPRESSMSGBOXES=1 - no window at all: every message takes its default answer and goes to the log\n\n"
    L"Exit codes:\n"
    L"0 - done\n"
    L"3010 - done; restart the computer to complete the installation\n"
    L"1618 - another copy of the setup is running\n"
    L"1603 - refused or failed\n\n"
    L"Example:\nSetup.exe quiet=1 TARGETDIR=\"C:\\Program Files (x86)\\Orvanti\\Pelmora2016\" LOG=C:\\Temp\\pelmora.log SUPPRESSMSGBOXES=1"};
}  // namespace Text

// Texts of the checks that keep a silent run from changing what it does not
// own: the installation folder, the folder a removal is given, Setup.ini.
namespace Text {
inline constexpr TextDef ReservedFolderName{2100,
    L"The path contains a name that Windows reserves for a device (%s), please input again."};
inline constexpr TextDef FolderNameEndsInDot{2101,
    L"A folder name in the path ends in a dot or a blank (%s), please input again."};
inline constexpr TextDef FolderPathTooLong{2102,
    L"The path is too long, please input again. The installation folder may have at most %s characters."};
inline constexpr TextDef FileInTheWay{2103, L"%s is a file, not a folder, please input again."};
inline constexpr TextDef FolderUnreachable{2104,
    L"%s cannot be reached. Check that the drive or network share is available and try again."};
inline constexpr TextDef FolderNotWritable{2105,
    L"Setup cannot create or write files in %s. Check your rights to that folder and try again."};
inline constexpr TextDef FolderOfAnotherProgram{2106,
    L"%s is not empty and holds no installation of this product. Setup installs only into an empty folder or into the product's own folder."};
inline constexpr TextDef SetupIniValueRefused{2108,
    L"Setup.ini: the value %s contains a double quote or a blank, which would change the command line it is passed on. Nothing was changed."};
inline constexpr TextDef PackageEntryTooLong{2109,
    L"Setup.ini: the package entry %s is too long for its command line. Nothing was changed."};
}  // namespace Text

// Texts of the one identity of the installed product: which folder a road may
// install into or remove, and what removal and the installed product need.
namespace Text {
// %s: the registered folder, then the folder asked for.
inline constexpr TextDef InstalledInAnotherFolder{2110,
    L"Pelmora 2016 is installed in %s. Setup installs it again only into that folder; to install it into %s, remove it first."};
// %s: the folder asked for.
inline constexpr TextDef NothingInstalled{2111,
    L"Pelmora 2016 is not installed on this computer, so %s is not removed. Nothing was changed."};
// %s: the folder asked for, then the registered folder.
inline constexpr TextDef NotTheInstalledFolder{2112,
    L"%s is not the folder in which Pelmora 2016 is installed (%s). Setup removes only the installed product. Nothing was changed."};
// %s: the installation folder, then the missing file.
inline constexpr TextDef RemovalFileMissing{2113,
    L"The installation in %s is incomplete: %s is missing, and removal needs it. Install Pelmora 2016 into that folder again, then remove it. Nothing was changed."};
// %s: the library's full path.
inline constexpr TextDef MediumLibraryMissing{2114,
    L"The resource library '%s' is missing. The installed product and its removal need it: copy the complete installation medium and start Setup.exe again. Nothing was changed."};
inline constexpr TextDef MediumLibraryDamaged{2115,
    L"The resource library '%s' is damaged or incomplete. The installed product and its removal need it: copy the complete installation medium and start Setup.exe again. Nothing was changed."};
}  // namespace Text

// Fixed English text that does not go through the loader.
inline constexpr const wchar_t* kNoSetupIniText = L"Error:The lack of configuration file :Setup.ini";

struct LocalText {
    wchar_t Buffer[1000];
    const wchar_t* DefaultText = nullptr;
    int Id = 0;
};

// Fills `text` and returns its Buffer: the library's string `id`, or the
// default when the library, the string or its text is missing.
const wchar_t* LoadLocalText(LocalText& text, int id, const wchar_t* defaultText);

// Convenience for callers that copy the text at once.
std::wstring LoadText(const TextDef& def);

// Loads IntallerRes.dll from the setup program's own folder, by full path and
// as a resource-only data file (it holds no code), unless it is loaded
// already; texts are loaded from it from then on. Null when missing.
HMODULE LoadResourceLibrary();

// The library texts are loaded from (null: none, the defaults are used), and
// another one to load them from (tests; the caller keeps it loaded).
HMODULE TextLibrary();
void SetTextLibrary(HMODULE library);

// Full path of the resource library beside the setup program.
std::wstring ResourceLibraryPath();
