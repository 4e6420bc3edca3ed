// What a step asks or tells the person running the program. The wizard shows a message box; a
// run without a window answers from its options and writes what it would have shown to its log.
#pragma once

#include <string>

#include "platform/platform.h"

namespace velu::core {

class Questions {
 public:
  virtual ~Questions() = default;
  // A question answered yes or no (« Oui » / « Non »); true for yes.
  virtual bool Ask(const std::string& title, const std::string& text) = 0;
  // A notice to read (« OK »).
  virtual void Tell(const std::string& title, const std::string& text) = 0;
};

// The questions as message boxes of the user interface.
class UiQuestions final : public Questions {
 public:
  explicit UiQuestions(platform::Ui& ui) : ui_(ui) {}
  bool Ask(const std::string& title, const std::string& text) override {
    return ui_.ShowMessage(title, text, platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
  }
  void Tell(const std::string& title, const std::string& text) override {
    ui_.ShowMessage(title, text, platform::MessageButtons::Ok);
  }

 private:
  platform::Ui& ui_;
};

}  // namespace velu::core
