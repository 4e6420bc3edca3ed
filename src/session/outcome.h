// What a run of the operations gives back to the front end that started it. The progress and log
// lines went to the session's log as the steps ran.
#pragma once

#include <string>
#include <vector>

#include "core/texts.h"

namespace velu::session {

struct Outcome {
  // The item of each chain that failed, as the final message lists it (each ends with "\n").
  std::vector<std::string> failedSteps;
  bool jawsRestarted = false;
  bool Succeeded() const { return failedSteps.empty(); }
};

// The final message's text when a step failed: the failed steps listed (the success has its own
// text, core::Text::SuccessBox).
inline std::string FailureText(const core::Texts& texts, const Outcome& outcome) {
  std::string steps;
  for (const std::string& step : outcome.failedSteps) steps += step;
  return texts(core::Text::ErrorsBox, steps);
}

}  // namespace velu::session
