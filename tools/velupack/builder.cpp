/*
 * Turns a checked manifest and its files' bytes into an installer. Writer appends little-endian
 * 32-bit integers, length-prefixed Windows-1252 texts and file data to one byte vector.
 * BuildPayload uses it to lay out the marker, the info section, the groups and one record per
 * file. PrepareStub readies the stub, cutting off a trailing certificate table. BuildInstaller
 * reads every source, calls BuildPayload, checks the 32-bit size limit and writes stub plus
 * payload to the output in one atomic step.
 */
#include "builder.h"

#include <algorithm>
#include <system_error>

#include "core/text.h"
#include "host_files.h"
#include "jcalg1_encoder.h"
#include "package/language_files.h"
#include "package/package_reader.h"
#include "pe_image.h"

namespace velu::velupack {

namespace {

namespace fs = std::filesystem;

// The window of the library's strongest setting; the decoder takes any.
constexpr std::uint32_t kWindow = 131072;

// Appends to a vector the caller owns; that vector must outlive the Writer.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  // Little-endian, lowest byte first: 0x01020304 gives 04 03 02 01. Going through uint32 keeps a
  // negative value's two's-complement bytes, so -1 gives FF FF FF FF.
  void Int32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  // Checked by the manifest reader: every text fits Windows-1252.
  void String(const std::string& utf8) {
    // The length prefix counts the converted bytes, not the UTF-8 ones: "é" is two UTF-8 bytes but
    // one byte here.
    std::string bytes = text::Utf8ToCp1252Lossy(utf8);
    Int32(static_cast<std::int32_t>(bytes.size()));
    Scrambled(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  void Scrambled(const std::uint8_t* data, std::size_t size) {
    // The position is kept as an index, not a pointer, because insert may reallocate; the pointer
    // handed to package::Unscramble is taken only after the insert.
    const std::size_t at = out_.size();
    out_.insert(out_.end(), data, data + size);
    package::Unscramble(out_.data() + at, static_cast<std::int64_t>(size));
  }
  // No transform: used for the marker and for compressed blocks.
  void Raw(const std::uint8_t* data, std::size_t size) { out_.insert(out_.end(), data, data + size); }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace

// contents[i] is read for each of m.files without a bound check, so contents needs at least one
// entry per file. `built` is appended to, never cleared.
std::vector<std::uint8_t> BuildPayload(const Manifest& m, const std::vector<std::vector<std::uint8_t>>& contents,
                                       std::vector<BuiltFile>* built) {
  std::vector<std::uint8_t> out;
  Writer w(out);
  const std::string marker = package::PackageMarker();
  out.push_back('\n');
  w.Raw(reinterpret_cast<const std::uint8_t*>(marker.data()), marker.size());
  out.push_back('\n');

  // The order of these fields is the order the package reader takes them in; moving one shifts
  // every later field.
  w.Int32(m.creationDate);
  for (const std::string* s : {&m.applicationName, &m.applicationVersion, &m.recommendedWith, &m.recommendedJaws,
                               &m.scriptName, &m.scriptVersion, &m.author, &m.contact, &m.authorSite,
                               &m.applicationSite, &m.creationLabel, &m.updateSiteUrl})
    w.String(*s);
  // The installer language travels in spare bits of the package flags rather than in a field of
  // its own.
  w.Int32(m.packageFlags | InstallerLanguageBits(m.installerLanguage));
  w.String(m.passwordHash);
  w.String(m.reserved);
  w.String(m.comments);
  for (const ManifestGroup& g : m.groups) {
    w.String(g.name);
    w.String(g.alias);
  }
  // Written where the next group's name length would stand; a zero there follows the last group.
  w.Int32(0);

  for (std::size_t i = 0; i < m.files.size(); ++i) {
    const ManifestFile& f = m.files[i];
    const std::vector<std::uint8_t>& data = contents[i];
    std::vector<std::uint8_t> packed;
    // Only files marked for compression and with at least one byte reach the encoder; the rest
    // stay with an empty `packed`.
    if (f.compress && !data.empty()) packed = jcalg1::Compress(data.data(), data.size(), kWindow, true);
    // The encoder returns nothing when the block would not be smaller: then the file is stored,
    // which is also what keeps packedSize != size the mark of a packed file.
    const bool isPacked = !packed.empty() && packed.size() < data.size();
    const auto size = static_cast<std::int32_t>(data.size());
    const auto packedSize = isPacked ? static_cast<std::int32_t>(packed.size()) : size;
    w.String(f.name);
    w.String(f.destination);
    // The manifest reader refuses a language the field cannot carry, so the fallback (a record
    // attached to no group, which no installer writes) is never taken.
    w.Int32(f.language.empty() ? f.group : package::EncodeLanguageGroup(f.group, f.language).value_or(-1));
    w.Int32(f.compileOrder);
    w.Int32(size);
    w.Int32(packedSize);
    w.Int32(f.flags);
    // Packed blocks go in as they are; stored files are passed through package::Unscramble like
    // the texts.
    if (isPacked) w.Raw(packed.data(), packed.size());
    else w.Scrambled(data.data(), data.size());
    if (built) built->push_back({f.name, f.group, size, packedSize, f.language});
  }
  return out;
}

// The stub is refused if the marker appears anywhere in it. A stub with no certificate table is
// accepted unchanged, with signatureRemoved false.
bool PrepareStub(std::string& stub, bool& signatureRemoved, std::string& error) {
  signatureRemoved = false;
  const std::string marker = package::PackageMarker();
  if (stub.find(marker) != std::string::npos) {
    error = "it already carries a package: use the bare VeLu.exe";
    return false;
  }
  const auto table = FindCertificateTable(stub);
  if (!table) return true;
  // Summed in 64 bits so that a large address plus size cannot wrap around and pass the checks
  // below.
  const std::uint64_t end = std::uint64_t{table->address} + table->size;
  // Up to 7 zero bytes of alignment may follow the table; anything more is not ours to cut.
  if (table->address > stub.size() || end > stub.size() || stub.size() - end >= 8 ||
      !std::all_of(stub.begin() + static_cast<std::ptrdiff_t>(end), stub.end(), [](char c) { return c == '\0'; })) {
    error = "its certificate table is not at its end: use VeLu.exe as it was released";
    return false;
  }
  // Example: a 10000-byte stub with its table at 9000, 996 bytes long, ends at 9996. The 4 bytes
  // after it are zero, so it is accepted and cut to 9000 bytes, padding included.
  stub.resize(table->address);
  // Clears the 8-byte directory entry so that the image no longer points at the table just
  // removed.
  std::fill_n(stub.begin() + static_cast<std::ptrdiff_t>(table->entryOffset), 8, '\0');
  signatureRemoved = true;
  return true;
}

// Sources are read in manifest order so that contents[i] belongs to manifest.files[i]; the first
// unreadable one stops the build before anything is written.
bool BuildInstaller(const Manifest& manifest, const std::string& stub, const fs::path& output,
                    std::vector<BuiltFile>& built, std::string& error) {
  std::vector<std::vector<std::uint8_t>> contents;
  for (const ManifestFile& f : manifest.files) {
    std::string bytes;
    if (!ReadWholeFile(f.source, bytes)) {
      error = "cannot read " + f.sourceText + ": " + WhyUnreadable(f.source);
      return false;
    }
    contents.emplace_back(bytes.begin(), bytes.end());
  }
  // `built` is filled here, so it holds records even when the size check below then fails.
  const std::vector<std::uint8_t> payload = BuildPayload(manifest, contents, &built);
  // Offsets and sizes are 32-bit in the format.
  if (stub.size() + payload.size() > 0x7FFFFFFF) {
    error = "the installer would be 2 GiB or more";
    return false;
  }
  std::string bytes = stub;
  bytes.append(reinterpret_cast<const char*>(payload.data()), payload.size());
  std::string why;
  // The output is written only after every check has passed; on failure the message adds that
  // nothing was written.
  if (!WriteFileAtomically(output, bytes, why)) {
    const std::u8string name = output.u8string();
    error = "cannot write " + std::string(name.begin(), name.end()) + ": " + why + " (nothing written)";
    return false;
  }
  return true;
}

}  // namespace velu::velupack
