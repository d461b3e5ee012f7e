/*
 * Encodes each reference's best plan as a day image and passes it to CreateDayFile, adding a
 * message for a plan that fails and carrying on with the next.
 */
#include "evaluation/plan_files.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "evaluation/output_files.h"
#include "evaluation/shown_text.h"

namespace evaluation {

bool WritePlanFiles(const ClassEvaluation& evaluation, const std::filesystem::path& folder,
                    std::vector<std::string>& failures) {
  std::error_code made;
  // A folder that is there already sets no error, so a second run gets past this point.
  std::filesystem::create_directories(folder, made);
  if (made) {
    failures.push_back(ShownText(folder.string()) + " nicht angelegt: " + made.message());
    return false;
  }
  // The caller's list may already hold messages, so success is judged by its growth, not by its
  // being empty.
  const std::size_t before = failures.size();
  for (std::size_t r = 0; r < evaluation.references.size(); ++r) {
    const std::filesystem::path file = folder / (PlanName(r) + ".KV2");
    const core::DayImage image = core::EncodeDayState(evaluation.references[r].best.plan.day);
    const int error = CreateDayFile(file, image);
    if (error == EEXIST) {
      failures.push_back(ShownText(file.string()) + " gibt es schon: nicht überschrieben");
    } else if (error != 0) {
      failures.push_back(ShownText(file.string()) + " nicht geschrieben: " + std::strerror(error));
    }
  }
  return failures.size() == before;
}

}  // namespace evaluation
