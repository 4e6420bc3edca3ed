// velupack's standard output and error on Windows. To a console they go as text the console
// shows whatever its code page (WriteConsoleW), and the console's code page is left as the user
// set it; to a file or a pipe they go as the bytes velupack wrote (UTF-8), as on Linux.
#pragma once

#include <streambuf>
#include <string>

namespace velu::velupack {

class StandardStream final : public std::streambuf {
 public:
  // `which` is STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
  explicit StandardStream(unsigned long which);
  StandardStream(const StandardStream&) = delete;
  StandardStream& operator=(const StandardStream&) = delete;
  ~StandardStream() override;

  // Writes what is left, a cut UTF-8 sequence included; false when it could not be written.
  bool Finish();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Write(bool final);

  void* handle_;
  bool console_;
  std::string pending_;
};

}  // namespace velu::velupack
