/*
 * Provides in-memory fakes of the platform interfaces for tests, together with hooks that make
 * chosen operations fail. The file system stores nodes under a lowercased, normalised key, keeps
 * each path's first spelling for listings, and records every path it is asked about. FakeProcesses
 * and FakeNetwork go through the same FakeFileSystem, so a program must exist there to start and a
 * download lands there under the usual write rules. RecordingUi keeps per-control state, logs each
 * call, and serves queued answers and events in order. When its queue runs dry, it ends the event
 * loop with a Close event.
 */
#include "support/fake_platform.h"

#include <algorithm>
#include <cstring>

#include "core/text.h"
#include "host/md5.h"

namespace velu::test {

using platform::PathKind;

// ---------------------------------------------------------------------------------------------
// Files

std::string FakeFileSystem::Key(const std::string& path) {
  // Example: "C:/Data//X\" becomes "c:\data\\x\", then "c:\data\x" once the doubled and final
  // separators are removed.
  std::string p = text::LowerUtf8(path);
  std::replace(p.begin(), p.end(), '/', '\\');
  // Keep a leading "\\" (a share), collapse other runs of separators, drop a final one.
  std::string out;
  std::size_t i = 0;
  // A share prefix "\\" is copied first so that the collapsing below cannot merge its two
  // separators.
  if (p.rfind("\\\\", 0) == 0) {
    out = "\\\\";
    i = 2;
  }
  for (; i < p.size(); ++i) {
    if (p[i] == '\\' && !out.empty() && out.back() == '\\' && out.size() > 2) continue;
    out += p[i];
  }
  while (out.size() > 2 && out.back() == '\\') out.pop_back();
  return out;
}

std::string FakeFileSystem::ParentKey(const std::string& key) {
  // A separator before index 2 only occurs in a share prefix, so a server name like "\\srv" has no
  // parent. A key without any separator, such as "c:", has none either.
  const std::size_t p = key.find_last_of('\\');
  if (p == std::string::npos || p < 2) return {};
  return key.substr(0, p);
}

// Drive C: exists from the start, because WriteAll and CreateFolder need the parent node to exist
// already.
FakeFileSystem::FakeFileSystem() { AddDrive("C:"); }

void FakeFileSystem::AddDrive(const std::string& root) {
  nodes_[Key(root)] = Node{root, true, {}};
}

void FakeFileSystem::AddFolder(const std::string& path) {
  const std::string key = Key(path);
  // Re-adding an existing key changes nothing, so the spelling given first is the one kept.
  if (key.empty() || nodes_.count(key)) return;
  const std::string parent = ParentKey(key);
  if (!parent.empty()) {
    // The cut is the last separator before any trailing ones, so "C:\A\B\" recurses on "C:\A".
    // With no separator the lowercase parent key is used as the spelling instead.
    const std::size_t cut = path.find_last_of("\\/", path.find_last_not_of("\\/"));
    AddFolder(cut == std::string::npos ? parent : path.substr(0, cut));
  }
  std::string spelling = path;
  while (spelling.size() > 3 && (spelling.back() == '\\' || spelling.back() == '/')) spelling.pop_back();
  nodes_[key] = Node{spelling, true, {}};
}

void FakeFileSystem::AddFile(const std::string& path, const std::string& bytes) {
  const std::size_t cut = path.find_last_of("\\/");
  // Parent folders are created on the way, even on a drive nothing has added yet: "D:\X\f" first
  // adds "D:" and then "D:\X".
  if (cut != std::string::npos) AddFolder(path.substr(0, cut));
  nodes_[Key(path)] = Node{path, false, bytes};
}

void FakeFileSystem::AddFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  AddFile(path, std::string(bytes.begin(), bytes.end()));
}

void FakeFileSystem::Remove(const std::string& path) { nodes_.erase(Key(path)); }

void FakeFileSystem::SetReadOnly(const std::string& path, bool readOnly) {
  auto it = nodes_.find(Key(path));
  if (it != nodes_.end()) it->second.readOnly = readOnly;
}

bool FakeFileSystem::IsReadOnly(const std::string& path) const {
  auto it = nodes_.find(Key(path));
  return it != nodes_.end() && it->second.readOnly;
}

void FakeFileSystem::FailWrite(const std::string& path, bool fail) {
  // All failure sets hold normalised keys, so a failure set up through one spelling of a path also
  // applies to every other spelling.
  fail ? (void)failWrite_.insert(Key(path)) : (void)failWrite_.erase(Key(path));
}
void FakeFileSystem::FailRead(const std::string& path, bool fail) {
  fail ? (void)failRead_.insert(Key(path)) : (void)failRead_.erase(Key(path));
}
void FakeFileSystem::FailCreateFolder(const std::string& path, bool fail) {
  fail ? (void)failCreate_.insert(Key(path)) : (void)failCreate_.erase(Key(path));
}
void FakeFileSystem::FailDelete(const std::string& path, bool fail) {
  fail ? (void)failDelete_.insert(Key(path)) : (void)failDelete_.erase(Key(path));
}
void FakeFileSystem::TruncateReadsAt(const std::string& path, std::uint64_t offset) {
  // This mark cuts the readable end of readers from OpenRead, and it makes ReadAll fail outright.
  truncateAt_[Key(path)] = offset;
}

bool FakeFileSystem::Exists(const std::string& path) const { return nodes_.count(Key(path)) > 0; }

bool FakeFileSystem::IsFolder(const std::string& path) const {
  auto it = nodes_.find(Key(path));
  return it != nodes_.end() && it->second.folder;
}

std::optional<std::string> FakeFileSystem::Content(const std::string& path) const {
  auto it = nodes_.find(Key(path));
  // A folder has no content, just like a missing path.
  if (it == nodes_.end() || it->second.folder) return std::nullopt;
  return it->second.bytes;
}

std::vector<std::string> FakeFileSystem::Files() const {
  std::vector<std::string> out;
  for (const auto& [key, node] : nodes_)
    if (!node.folder) out.push_back(node.spelling);
  return out;
}

bool FakeFileSystem::ParentExists(const std::string& key) const {
  const std::string parent = ParentKey(key);
  if (parent.empty()) return false;
  // The parent must be a folder node; a file in its place does not count.
  auto it = nodes_.find(parent);
  return it != nodes_.end() && it->second.folder;
}

platform::PathInfo FakeFileSystem::Query(const std::string& path) {
  // The path is recorded as given, not as its key, before the lookup, so paths that miss are
  // recorded too.
  accessed_.push_back(path);
  auto it = nodes_.find(Key(path));
  // A missing path gives a default-constructed PathInfo.
  if (it == nodes_.end()) return {};
  if (it->second.folder) return {PathKind::Folder, 0};
  return {PathKind::File, it->second.bytes.size()};
}

class FakeInputFile final : public platform::InputFile {
 public:
  FakeInputFile(std::string bytes, std::uint64_t readableEnd)
      : bytes_(std::move(bytes)), end_(std::min<std::uint64_t>(readableEnd, bytes_.size())) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  // Seeking always succeeds, even past the end; Read then returns 0 because pos_ >= end_.
  bool Seek(std::uint64_t position) override {
    pos_ = position;
    return true;
  }
  std::uint64_t Position() const override { return pos_; }
  std::size_t Read(std::uint8_t* buffer, std::size_t length) override {
    if (pos_ >= end_) return 0;
    // Example: with 10 bytes truncated at 6, a read of 8 at position 4 returns 2 bytes, and the
    // next read returns 0.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, end_ - pos_));
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::uint64_t end_;
  std::uint64_t pos_ = 0;
};

std::unique_ptr<platform::InputFile> FakeFileSystem::OpenRead(const std::string& path) {
  accessed_.push_back(path);
  const std::string key = Key(path);
  auto it = nodes_.find(key);
  if (it == nodes_.end() || it->second.folder || failRead_.count(key)) return nullptr;
  auto t = truncateAt_.find(key);
  const std::uint64_t end = t == truncateAt_.end() ? UINT64_MAX : t->second;
  // The reader gets a copy of the bytes, so later writes to the node do not change a file that is
  // already open.
  return std::make_unique<FakeInputFile>(it->second.bytes, end);
}

bool FakeFileSystem::ReadAll(const std::string& path, std::vector<std::uint8_t>& out,
                             std::uint64_t maxBytes) {
  accessed_.push_back(path);
  const std::string key = Key(path);
  auto it = nodes_.find(key);
  if (it == nodes_.end() || it->second.folder || failRead_.count(key)) return false;
  // ReadAll does not cut data: a truncation mark or a file over maxBytes makes it fail with out
  // untouched.
  if (truncateAt_.count(key) || it->second.bytes.size() > maxBytes) return false;
  out.assign(it->second.bytes.begin(), it->second.bytes.end());
  return true;
}

bool FakeFileSystem::WriteAll(const std::string& path, const std::uint8_t* data, std::size_t length) {
  accessed_.push_back(path);
  const std::string key = Key(path);
  // Nothing is created implicitly: a write into a folder that does not exist fails, as do a full
  // disk and an injected write failure.
  if (diskFull_ || failWrite_.count(key) || !ParentExists(key)) return false;
  auto it = nodes_.find(key);
  // An existing folder, or a read-only file, at the target refuses the write.
  if (it != nodes_.end() && (it->second.folder || it->second.readOnly)) return false;
  std::string bytes(reinterpret_cast<const char*>(data), length);
  if (it == nodes_.end()) {
    // A new file keeps the spelling of this call. An overwrite keeps the earlier spelling and
    // replaces only the bytes.
    nodes_[key] = Node{path, false, std::move(bytes)};
  } else {
    it->second.bytes = std::move(bytes);
  }
  // Only successful writes are counted, including those made by CopyFile and Download.
  ++writes_;
  return true;
}

bool FakeFileSystem::CreateFolder(const std::string& path) {
  accessed_.push_back(path);
  const std::string key = Key(path);
  // An existing folder also makes this fail, so callers such as CreateFolderChain must query
  // before creating. The parent has to exist: only one level is created per call.
  if (nodes_.count(key) || failCreate_.count(key) || !ParentExists(key)) return false;
  std::string spelling = path;
  while (spelling.size() > 3 && (spelling.back() == '\\' || spelling.back() == '/')) spelling.pop_back();
  nodes_[key] = Node{spelling, true, {}};
  return true;
}

bool FakeFileSystem::CopyFile(const std::string& from, const std::string& to) {
  accessed_.push_back(from);
  const std::string fromKey = Key(from);
  auto it = nodes_.find(fromKey);
  if (it == nodes_.end() || it->second.folder || failRead_.count(fromKey)) return false;
  // The bytes are copied before the write, so copying a file onto itself does not read bytes that
  // WriteAll is replacing.
  const std::string bytes = it->second.bytes;
  // The destination is recorded in accessed_ by WriteAll, and all of its failure rules apply to
  // it.
  return WriteAll(to, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool FakeFileSystem::DeleteFile(const std::string& path) {
  accessed_.push_back(path);
  const std::string key = Key(path);
  auto it = nodes_.find(key);
  // Read-only files and folders cannot be deleted here.
  if (it == nodes_.end() || it->second.folder || it->second.readOnly || failDelete_.count(key))
    return false;
  nodes_.erase(it);
  return true;
}

std::vector<platform::FolderEntry> FakeFileSystem::ListFolder(const std::string& path) {
  accessed_.push_back(path);
  const std::string key = Key(path);
  std::vector<platform::FolderEntry> out;
  auto it = nodes_.find(key);
  if (it == nodes_.end() || !it->second.folder) return out;
  // Each listing scans every node and keeps those whose parent key is this folder; names come from
  // the stored spellings.
  for (const auto& [k, node] : nodes_) {
    if (ParentKey(k) != key) continue;
    out.push_back({std::string(text::FileNamePart(node.spelling)), node.folder});
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Registry

std::string FakeRegistry::Id(platform::RegistryRoot root, const std::string& keyPath) {
  std::string path = text::LowerUtf8(keyPath);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  // Every root other than LocalMachine maps to "hkcu", and key paths compare without regard to
  // case or trailing separators.
  return (root == platform::RegistryRoot::LocalMachine ? "hklm\\" : "hkcu\\") + path;
}

void FakeRegistry::AddKey(platform::RegistryRoot root, const std::string& keyPath) {
  std::string path = keyPath;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  // The early return keeps a key from being added twice to its parent's subkey list.
  if (keys_.count(Id(root, path))) return;
  const std::size_t cut = path.find_last_of('\\');
  // The entry is created before the parent exists, which is what stops a repeated call at the
  // check above.
  keys_[Id(root, path)];
  if (cut == std::string::npos) return;
  const std::string parent = path.substr(0, cut);
  AddKey(root, parent);
  // Subkey names keep their case and order of creation; SubkeyName indexes this list.
  keys_[Id(root, parent)].subkeys.push_back(path.substr(cut + 1));
}

void FakeRegistry::SetValue(platform::RegistryRoot root, const std::string& keyPath,
                            const std::string& name, const std::string& value) {
  AddKey(root, keyPath);
  // Value names are lowercased, so later reads match in any case; setting a value again overwrites
  // it.
  keys_[Id(root, keyPath)].values[text::LowerUtf8(name)] = value;
}

std::optional<std::string> FakeRegistry::SubkeyName(platform::RegistryRoot root,
                                                    const std::string& keyPath,
                                                    std::uint32_t index) {
  auto it = keys_.find(Id(root, keyPath));
  // An index past the last subkey gives nullopt, as it does for an unknown key.
  if (it == keys_.end() || index >= it->second.subkeys.size()) return std::nullopt;
  return it->second.subkeys[index];
}

std::optional<std::string> FakeRegistry::ReadString(platform::RegistryRoot root,
                                                    const std::string& keyPath,
                                                    const std::string& valueName) {
  auto it = keys_.find(Id(root, keyPath));
  if (it == keys_.end()) return std::nullopt;
  auto v = it->second.values.find(text::LowerUtf8(valueName));
  if (v == it->second.values.end()) return std::nullopt;
  return v->second;
}

// ---------------------------------------------------------------------------------------------
// Shell, processes, instance, network, sound, crypto

std::string FakeShell::SpecialFolder(platform::SpecialFolderId id) {
  switch (id) {
    case platform::SpecialFolderId::AppData: return appData;
    case platform::SpecialFolderId::CommonAppData: return commonAppData;
    case platform::SpecialFolderId::Documents: return documents;
  }
  // A value outside the three known folders gives an empty path.
  return {};
}

bool FakeShell::OpenDefault(const std::string& target) {
  // The target is recorded even when openSucceeds makes the open fail.
  opened.push_back(target);
  return openSucceeds;
}

void FakeProcesses::AddRunning(std::uint32_t id, const std::string& exeName,
                               const std::string& imageFolder) {
  // Executable names are stored lowercased.
  running_.push_back({id, text::LowerUtf8(exeName)});
  // An empty folder is not stored, so ImageFolder returns an empty string for that process.
  if (!imageFolder.empty()) imageFolders_[id] = imageFolder;
}

void FakeProcesses::SetProgram(const std::string& path, FakeProgram program) {
  programs_[FakeFileSystem::Key(path)] = std::move(program);
}

std::vector<platform::ProcessEntry> FakeProcesses::Snapshot() { return running_; }

std::string FakeProcesses::ImageFolder(std::uint32_t processId) {
  auto it = imageFolders_.find(processId);
  return it == imageFolders_.end() ? std::string() : it->second;
}

class FakeProcess final : public platform::Process {
 public:
  FakeProcess(FakeProcesses& owner, std::size_t index, FakeProgram program)
      : owner_(owner), index_(index), program_(std::move(program)) {}
  // The record is looked up by index on each call, because started_ can grow and move its elements
  // as more programs start.
  std::uint32_t Id() const override { return owner_.started_[index_].id; }
  platform::WaitResult Wait(std::uint32_t timeoutMs) override {
    // Only the timeout of the latest wait is kept.
    owner_.started_[index_].waitedMs = timeoutMs;
    return program_.wait;
  }
  std::uint32_t ExitCode() override {
    // A timed-out wait reports 259 instead of the program's configured exit code.
    return program_.wait == platform::WaitResult::TimedOut ? 259u : program_.exitCode;
  }

 private:
  FakeProcesses& owner_;
  std::size_t index_;
  FakeProgram program_;
};

std::unique_ptr<platform::Process> FakeProcesses::Start(const std::string& program,
                                                        const std::string& arguments,
                                                        const std::string& workingFolder,
                                                        bool hidden) {
  auto it = programs_.find(FakeFileSystem::Key(program));
  // A program with no registered behaviour runs with the defaults of FakeProgram.
  FakeProgram behaviour = it == programs_.end() ? FakeProgram{} : it->second;
  // The program must also exist as a file in the fake file system; this Query records it in
  // accessed_.
  if (behaviour.startFails || files_.Query(program).kind != PathKind::File) return nullptr;
  // Ids rise from nextId_ with each successful start; waitedMs stays empty until Wait is called.
  started_.push_back({program, arguments, workingFolder, hidden, nextId_++, std::nullopt});
  // onStart runs after the start is recorded, so it can inspect started_ or change the fakes.
  if (behaviour.onStart) behaviour.onStart();
  return std::make_unique<FakeProcess>(*this, started_.size() - 1, std::move(behaviour));
}

platform::MutexResult FakeInstance::CreateNamedMutex(const std::string&) {
  // An injected failure takes precedence over an existing mutex. mutexHeld is set only when the
  // mutex is created.
  if (mutexFails) return platform::MutexResult::Failed;
  if (mutexExists) return platform::MutexResult::AlreadyExists;
  mutexHeld = true;
  return platform::MutexResult::Created;
}

std::uintptr_t FakeInstance::FindTopLevelWindow(const std::string& title) {
  auto it = windows.find(title);
  // An unknown title gives the window value 0.
  return it == windows.end() ? 0 : it->second;
}

void FakeInstance::ShowTopLevelWindow(std::uintptr_t window, platform::WindowShow how) {
  shows.emplace_back(window, how);
}

bool FakeNetwork::Download(const std::string& url, const std::string& path,
                           const platform::DownloadLimits& given) {
  // The URL and limits are recorded before any check, so refused downloads are logged too.
  downloads.push_back(url);
  limits.push_back(given);
  auto it = documents.find(url);
  // A document of exactly maxBytes is accepted; one byte more fails before anything is written.
  if (it == documents.end() || it->second.size() > given.maxBytes) return false;
  // The document is written through the file system's WriteAll, so a missing target folder or an
  // injected write failure makes the download fail.
  return files_.WriteAll(path, reinterpret_cast<const std::uint8_t*>(it->second.data()),
                         it->second.size());
}

bool FakeSound::Init() {
  // Every call is counted, whether it succeeds or not.
  ++inits;
  return initSucceeds;
}

bool FakeSound::PlayWav(const std::uint8_t* data, std::size_t length) {
  if (!playSucceeds) return false;
  // The bytes are recorded only when the play succeeds.
  played.emplace_back(reinterpret_cast<const char*>(data), length);
  return true;
}

std::string FakeCrypto::Md5Hex(const std::uint8_t* data, std::size_t length) {
  return host::Md5Hex(data, length);
}

// ---------------------------------------------------------------------------------------------
// User interface

std::string RecordingUi::Lines(platform::Control c) {
  std::string out;
  // Lines are joined with '\n' and no trailing break; an empty list gives an empty string.
  for (const auto& line : At(c).lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

std::optional<int> RecordingUi::BuildMainWindow() {
  // A configured failure code is returned without building, so Exists stays false and no text is
  // set.
  if (buildFailure) return buildFailure;
  built = true;
  // The texts the window's controls are created with; the others start empty.
  using platform::Control;
  static const std::pair<Control, const char*> kInitialTexts[] = {
      {Control::ScriptLabel, "Script "},
      {Control::AuthorLabel, "Auteur "},
      {Control::ContactLabel, "Contact "},
      {Control::RecommendationLabel, "Recommandé "},
      {Control::AuthorSiteButton, "Site de l'auteur"},
      {Control::ApplicationSiteButton, "Site de l'application"},
      {Control::VersionCheckButton, "Vérifier si il existe une nouvelle version"},
      {Control::ActionPrompt, "Sélectioner une action à réaliser : "},
      {Control::RestartCheckBox, "Redémarer Jaws en fin d'opération"},
      {Control::SharedFoldersCheckBox, "Ajouter les dossier des \"paramètres partagés\" à la liste"},
      {Control::LanguageLabel, "Sélectionner la langue de jaws"},
      {Control::FolderLabel, "Choix du dossier : "},
      {Control::BrowseButton, "Parcourir"},
      {Control::GroupExplanation,
       "Des différences de comportements et de fonctionnalitées obligent parfois l'auteur à concevoir des "
       "groupes de scripts spécifiques à des versions de JAWS.\nSi aucune version de groupe de script ne "
       "correspondent à la version de votre logiciel JAWS, vous pouvez essayé de sélectionner celle "
       "imédiatement inférieure."},
      {Control::GroupPrompt, "Sélectionner un groupe de fichier script pour :"},
      {Control::ContextMenuButton, "Afficher menu contextuel"},
      {Control::FileListHeading, "Liste des fichiers à installer"},
      {Control::AliasLabel, "Alias "},
      {Control::ProgressHeading, "Déroulement des opérations : "},
      {Control::ActionButton, "Installer"},
      {Control::NextButton, "&Suivant"},
      {Control::HelpButton, "Aide"},
      {Control::BackButton, "&Précédent"},
      {Control::CancelButton, "Annuler"},
  };
  // These texts replace any text a test set on the same controls beforehand.
  for (const auto& [control, text] : kInitialTexts) At(control).text = text;
  return std::nullopt;
}

bool RecordingUi::BuildShortcutsAndMenu(const std::vector<platform::Shortcut>& table) {
  if (shortcutsFail) return false;
  shortcutsBuilt = true;
  shortcuts = table;
  return true;
}

bool RecordingUi::Exists(platform::Control control) {
  // Once the window is built, every control except None exists.
  return built && control != platform::Control::None;
}

void RecordingUi::SetText(platform::Control control, const std::string& text) { At(control).text = text; }
std::string RecordingUi::Text(platform::Control control) {
  ControlState& s = At(control);
  // A control with a valid selection reports the text of its selected row instead of its own text.
  if (s.selected >= 0 && s.selected < static_cast<int>(s.rows.size()))
    return s.rows[static_cast<std::size_t>(s.selected)].text;  // a combo shows its selected row
  return s.text;
}

void RecordingUi::ClearRows(platform::Control control) {
  At(control).rows.clear();
  // Clearing the rows also clears the selection.
  At(control).selected = -1;
}
void RecordingUi::AddRow(platform::Control control, const std::string& text, std::int64_t data) {
  // A new row starts unchecked and does not change the selection.
  At(control).rows.push_back({text, data, false});
}
int RecordingUi::RowCount(platform::Control control) { return static_cast<int>(At(control).rows.size()); }
void RecordingUi::SelectRow(platform::Control control, int row) {
  ControlState& s = At(control);
  // An out-of-range row clears the selection (-1) instead of keeping the old one.
  s.selected = row >= 0 && row < static_cast<int>(s.rows.size()) ? row : -1;
}
std::string RecordingUi::RowText(platform::Control control, int row) {
  ControlState& s = At(control);
  // An out-of-range row reads as empty text; RowData below gives -1 for the same case.
  return row >= 0 && row < static_cast<int>(s.rows.size()) ? s.rows[static_cast<std::size_t>(row)].text : "";
}
std::int64_t RecordingUi::RowData(platform::Control control, int row) {
  ControlState& s = At(control);
  return row >= 0 && row < static_cast<int>(s.rows.size()) ? s.rows[static_cast<std::size_t>(row)].data : -1;
}
void RecordingUi::SetRowChecked(platform::Control control, int row, bool checked) {
  ControlState& s = At(control);
  // Checking an out-of-range row does nothing.
  if (row >= 0 && row < static_cast<int>(s.rows.size())) s.rows[static_cast<std::size_t>(row)].checked = checked;
}
bool RecordingUi::IsRowChecked(platform::Control control, int row) {
  ControlState& s = At(control);
  return row >= 0 && row < static_cast<int>(s.rows.size()) && s.rows[static_cast<std::size_t>(row)].checked;
}

void RecordingUi::AppendLine(platform::Control control, const std::string& text) {
  // A text with line breaks shows as several lines.
  std::size_t start = 0;
  // Example: "a\r\nb\n" gives the lines "a", "b" and "": a trailing break leaves an empty last
  // line.
  while (true) {
    const std::size_t lf = text.find('\n', start);
    std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    At(control).lines.push_back(std::move(line));
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
}
int RecordingUi::LineCount(platform::Control control) { return static_cast<int>(At(control).lines.size()); }
void RecordingUi::RemoveFirstLine(platform::Control control) {
  auto& lines = At(control).lines;
  // Removing from an empty list does nothing.
  if (!lines.empty()) lines.erase(lines.begin());
}

namespace {

// The page a control lies on (None for the bottom buttons and the pages), from the numbering of
// platform.h: each page's controls from 20 on, ten numbers a page.
platform::Control PageOf(platform::Control control) {
  const int value = static_cast<int>(control);
  if (value < 20 || value >= 110) return platform::Control::None;
  // Example: 47 has tens 4 and is on page 2; 25 and 35 are both on page 1; 104 is on page 8.
  const int tens = value / 10;  // 2..10
  return static_cast<platform::Control>(tens <= 3 ? 1 : tens - 2);
}

}  // namespace

void RecordingUi::SetVisible(platform::Control control, bool visible) {
  At(control).visible = visible;
  // Hiding the focused control, or the page holding it, drops the focus and records None in
  // focusHistory.
  if (!visible && focused != platform::Control::None && (focused == control || PageOf(focused) == control)) {
    focused = platform::Control::None;
    focusHistory.push_back(platform::Control::None);
  }
}

void RecordingUi::SetEnabled(platform::Control control, bool enabled) {
  At(control).enabled = enabled;
  // Disabling follows the same rule as hiding: the focus is dropped and None is recorded.
  if (!enabled && focused != platform::Control::None && (focused == control || PageOf(focused) == control)) {
    focused = platform::Control::None;
    focusHistory.push_back(platform::Control::None);
  }
}

void RecordingUi::Focus(platform::Control control) {
  focused = control;
  focusHistory.push_back(control);
}

platform::MessageAnswer RecordingUi::ShowMessage(const std::string& t, const std::string& text,
                                                 platform::MessageButtons buttons) {
  // Like the real boxes, closing it gives the focus back to the control that had it.
  messages.push_back({t, text, buttons, focused});
  // Queued answers are used in order; without one, an OK box gives Ok and any other box gives Yes.
  if (!answers.empty()) {
    const auto a = answers.front();
    answers.pop_front();
    return a;
  }
  return buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok
                                                  : platform::MessageAnswer::Yes;
}

std::string RecordingUi::ChooseFolder(const std::string& t, const std::string& initial) {
  folderAsks.emplace_back(t, initial);
  // With no queued answer the result is an empty folder.
  if (folderAnswers.empty()) return {};
  std::string a = folderAnswers.front();
  folderAnswers.pop_front();
  return a;
}

std::string RecordingUi::AskText(const std::string& t, const std::string& prompt, const std::string& okCaption,
                                 const std::string& cancelCaption) {
  // The title, the prompt and both captions are recorded even when no answer is queued; the result
  // is then empty.
  asks.emplace_back(t, prompt);
  askCaptions.emplace_back(okCaption, cancelCaption);
  if (textAnswers.empty()) return {};
  std::string a = textAnswers.front();
  textAnswers.pop_front();
  return a;
}

void RecordingUi::ShowPopupMenu(const std::vector<platform::MenuItem>& items, int dx, int dy) {
  menus.push_back(items);
  menuOffsets.emplace_back(dx, dy);
}

platform::Event RecordingUi::WaitEvent(std::optional<std::uint32_t> timeoutMs) {
  waits.push_back(timeoutMs);
  // A key delivered by the previous wait is recorded against whichever control has the focus now,
  // after the code has handled that key.
  if (keyHeld_) {
    keysDeliveredTo.push_back(focused);
    keyHeld_ = false;
  }
  // The hook runs before the queue is read, so it can queue events or change state for this wait.
  if (onWait) onWait(*this);
  if (!events.empty()) {
    idleWaits_ = 0;
    platform::Event e = events.front();
    events.pop_front();
    // Only a key UserInput event marks a key as held for the next wait.
    keyHeld_ = e.kind == platform::EventKind::UserInput && e.input == platform::InputKind::Key;
    return e;
  }
  // An empty queue ends a blocking wait with Close at once. Timed waits return Close once more
  // than maxIdleWaits of them in a row found nothing, which keeps an idle loop from running
  // forever.
  if (!timeoutMs || ++idleWaits_ > maxIdleWaits) return {platform::EventKind::Close, {}, {}};
  // Each idle timed wait advances the fake clock by its full timeout.
  if (clock != nullptr) clock->monotonicMs += *timeoutMs;
  // Otherwise the wait returns a default-constructed event.
  return {};
}

}  // namespace velu::test
