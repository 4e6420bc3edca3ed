/*
 * Keeps the log and progress lines in two vectors, picked per control by Lines, and records each
 * message box as one line, answering it from the queued answers.
 */
#include "core/lines_ui.h"

namespace velu::core {

// Only the two list controls have storage. Any other control gets null, so the line methods ignore
// it and LineCount reports 0.
std::vector<std::string>* LinesUi::Lines(platform::Control control) {
  if (control == platform::Control::LogList) return &logLines;
  if (control == platform::Control::ProgressList) return &progressLines;
  return nullptr;
}

void LinesUi::AppendLine(platform::Control control, const std::string& text) {
  if (auto* lines = Lines(control)) lines->push_back(text);
}

int LinesUi::LineCount(platform::Control control) {
  auto* lines = Lines(control);
  return lines ? static_cast<int>(lines->size()) : 0;
}

void LinesUi::RemoveFirstLine(platform::Control control) {
  // Removing from the front shifts every remaining line; an empty list is left as it is.
  if (auto* lines = Lines(control); lines && !lines->empty()) lines->erase(lines->begin());
}

void LinesUi::ClearText(platform::Control control) {
  if (auto* lines = Lines(control)) lines->clear();
}

platform::MessageAnswer LinesUi::ShowMessage(const std::string& title, const std::string& text,
                                             platform::MessageButtons buttons) {
  messages.push_back(title + ": " + text);
  // Queued answers are used in order whatever the buttons are. Once the queue is empty, an OK box
  // gets Ok and every other box gets Yes.
  if (!answers.empty()) {
    const platform::MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok
                                                  : platform::MessageAnswer::Yes;
}

}  // namespace velu::core
