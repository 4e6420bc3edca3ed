// What a run of the operations gives back to the front end that started it. The progress and log
// lines went to the session's log as the steps ran.
#pragma once

#include <string>
#include <vector>

namespace velu::session {

struct Outcome {
  // The item of each chain that failed, as the final message lists it (each ends with "\n").
  std::vector<std::string> failedSteps;
  bool jawsRestarted = false;
  bool Succeeded() const { return failedSteps.empty(); }
};

// The final message: "Info" with the success text, or "Erreur" listing the failed steps.
inline constexpr const char* kSuccessText = "Toutes les opérations ont été éffectué avec succés !";
inline std::string FailureText(const Outcome& outcome) {
  std::string text = "Des erreurs se sont produites : \n";
  for (const std::string& step : outcome.failedSteps) text += step;
  return text + "Les scripts risquent de ne pas fonctionner correctement.";
}

}  // namespace velu::session
