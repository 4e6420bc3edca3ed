/*
 * Builds paths to test data from the support source folder compiled in as VELU_SUPPORT_SOURCE_DIR,
 * reads such files whole, and supplies a sample set of folder bases.
 */
#include "support/fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>


namespace velu::test {

std::string SharedPath(const std::string& relative) {
  // Climbs one level above the support source folder into its sibling shared folder.
  return std::string(VELU_SUPPORT_SOURCE_DIR) + "/../shared/" + relative;
}

std::string SourcePath(const std::string& relative) {
  return std::string(VELU_SUPPORT_SOURCE_DIR) + "/" + relative;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Throwing, rather than returning empty data, makes a missing file fail the test.
  if (!in) throw std::runtime_error("missing test data: " + path);
  // istreambuf_iterator copies raw bytes without skipping whitespace.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string& path) {
  const auto bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

core::FolderBases SampleFolderBases() {
  core::FolderBases bases;
  bases.userJaws = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
  bases.sharedJaws = "C:\\ProgramData\\Freedom Scientific\\JAWS\\";
  bases.userAppData = "C:\\Users\\u\\AppData\\Roaming\\";
  bases.commonAppData = "C:\\ProgramData\\";
  // Documents lie on D:, apart from the C: bases.
  bases.documents = "D:\\Docs\\";
  return bases;
}

}  // namespace velu::test
