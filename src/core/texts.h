// Every text the user reads or a screen reader speaks, in French and in English: one table per
// language, looked up by key. The French is the wizard's historical text, letter for letter; the
// English is written for English readers. The log's technical lines are not here: they are for
// the author's support and stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velu::core {

enum class Language { French, English };

enum class Text : int {
  WindowTitle, WindowTitleHelp, WindowTitleViewer, WindowTitleLog, StatusText,
  ButtonNext, ButtonBack, ButtonHelp, ButtonCancel, ButtonClose, ButtonActionInitial,
  ActionButtonInstall, ActionButtonCopy, ActionButtonRemove, LabelScript, LabelAuthor,
  LabelContact, LabelRecommended, ButtonAuthorSite, ButtonApplicationSite, ButtonVersionCheck,
  WelcomeHeading, WelcomeGuide, WelcomeScriptVersion, WelcomeCertifiedBy, WelcomeBy,
  WelcomeApplication, WelcomeApplicationVersion, WelcomeEnd, WelcomeRecommended,
  RecommendedForJaws, RecommendedWith, WelcomeComments, ScriptFieldText, ActionPrompt,
  RestartCheckBox, ActionInstall, ActionInstallAfterBackup, ActionCopy, ActionRemove,
  SharedFoldersCheckBox, DestinationPromptCopy, DestinationPromptInstall, DestinationPromptRemove,
  LanguageLabel, FolderLabel, FolderChooserTitle, BrowseButton, InstallationUserSettings,
  InstallationSharedSettings, InstallationRunning, ChosenFolderName, LanguageFrench,
  LanguageAmerican, GroupExplanation, GroupPrompt, GroupRow, ContextMenuButton,
  FileListHeadingInitial, FileListHeadingDefault, FileListHeadingCopy, FileListHeadingInstall,
  FileListHeadingRemove, FileListColumn, AliasLabel, RowOptional, RowNotCompiled, RowCompileOrder,
  RowNotMerged, RowMergeAndCompile, RowFolder, OrdinalFirst, OrdinalNumberSt, OrdinalNumberNd,
  OrdinalNumberRd, OrdinalNumberTh, LanguageNote, MenuView, MenuDoNotCompile, MenuCompile,
  MenuDoNotMerge, MenuMerge, ViewerCaptionHelp, ViewerNameHelp, ViewerCaptionFile, TitleInfo,
  TitleError, TitleWarning, TitleInfoVeLu, CloseScriptManager, PackageInvalid, OutOfMemory,
  SharedSettingsWarning, ViewerFileError, AliasRefused, AliasControlCharacter, AliasCharacter,
  PasswordWrong, SensitiveFunctionWarning, RestartQuestion, ChangesAtNextStartBox, PasswordTitle,
  PasswordPrompt, DialogOk, DialogCancel, ProgressHeading, SummaryHeading, SummaryApplication,
  SummaryVersion, SummaryAuthor, SummaryAuthorCertified, SummaryGroup, SummaryDestination,
  RunStart, ProgressInstallSection, ProgressInstallAfterBackupSection, ProgressCopySection,
  ProgressFileItem, ProgressInstalled, ProgressInstallError, ProgressFolderUnreachable,
  ProgressBackupFolderUnreachable, ProgressBackupFailed, ProgressNotSelectedInstall,
  ProgressNotSelectedCopy, ProgressCopied, ProgressCopyError, ProgressInternalError,
  ProgressDefaultJssCleanSection, ProgressDefaultJssUpdateSection, ProgressDefaultJssItem,
  ProgressDefaultJssUnreachable, ProgressLoadError, ProgressDefaultJssLoaded,
  ProgressMergeFileItem, ProgressMergeFileLeftOut, ProgressMergeFileUnreachable,
  ProgressMergeFileLoaded, ProgressCleanDone, ProgressUpdateDone, ConflictScript, ConflictFunction,
  ProgressSaveDefaultJss, ProgressSaveError, ProgressSaved, ProgressCompileSection,
  ProgressScriptItem, ProgressCompileLeftOut, ProgressCompileFileUnreachable, ProgressCompiled,
  ProgressCompileFailed, ProgressAliasSection, ProgressAliasForbidden, ProgressConfigNamesMissing,
  ProgressConfigNamesOpenError, ProgressConfigNamesWriteError, ProgressSensitiveItem,
  ProgressChangesAtNextStart, ProgressChangesAtNextStartNoVersion, ProgressRestartDeclined,
  ProgressRestartSection, ProgressRestartItem, ProgressRestartDone, ProgressRestartFailed,
  ErrorItemCopy, ErrorItemInstall, ErrorItemMerge, ErrorItemCompile, ErrorItemAliases,
  ErrorItemRestart, ErrorItemUnmerge, ErrorItemRemoveAliases, SuccessBox, SuccessLine, ErrorsBox,
  ErrorsLine, VersionFileUnreachable, VersionAvailable, VersionNone, FatalMainWindow,
  FatalChildWindow, FatalMenuList, FatalPopupMenu, FatalNotifyIcon, FatalControlList, FatalControl,
  FatalStatusBar, FatalOther, FatalSuffix, AccessibleNameLog, AccessibleNameHelp, HelpWelcome,
  HelpDescription, HelpAction, HelpTarget, HelpGroup, HelpFiles, HelpProgress, LicenceText,
  MakerNotice,
  Count
};
inline constexpr std::size_t kTextCount = static_cast<std::size_t>(Text::Count);

// What an author (the manifest's InstallerLanguage) or the command line (/ui=) asks for.
enum class LanguageChoice { Auto, French, English };
// The language of the user's texts: the command line's choice, else the author's, else French
// when Windows' display language is French (any region), English otherwise.
Language ChooseLanguage(bool windowsIsFrench, LanguageChoice author, LanguageChoice commandLine);
// True when a Windows language identifier (LANGID) is French, whatever the region.
constexpr bool IsFrenchLanguageId(std::uint16_t languageId) { return (languageId & 0x3FF) == 0x0C; }
// The JAWS language folder that speaks `language` ("fra", "enu").
constexpr std::string_view JawsLanguageOf(Language language) {
  return language == Language::English ? "enu" : "fra";
}

// The text of `key` in `language`.
std::string_view TextOf(Language language, Text key);

// `pattern` with each "%1".."%9" replaced by the value of that rank, in one pass: a value holding
// "%2" stays as it is. A placeholder without a value is left as written.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> values);

// The placeholders "%1".."%9" a text holds, as bits (bit n for "%n").
constexpr unsigned PlaceholderBits(std::string_view text) {
  unsigned bits = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') bits |= 1u << (text[i + 1] - '0');
  }
  return bits;
}

// The language the user's texts are written in, and the lookup in it.
struct Texts {
  Language language = Language::French;

  std::string_view operator()(Text key) const { return TextOf(language, key); }
  // The text with its placeholders filled ("%1" the first value, ...).
  std::string operator()(Text key, std::string_view value1, std::string_view value2 = {},
                         std::string_view value3 = {}) const {
    return FillPlaceholders(TextOf(language, key), {value1, value2, value3});
  }
};

}  // namespace velu::core
