#include "evaluation/plan_files.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/host/host_files.h"

namespace evaluation {

bool WritePlanFiles(const ClassEvaluation& evaluation, const std::filesystem::path& folder,
                    std::vector<std::string>& failures) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    failures.push_back(folder.string() + " nicht angelegt: " + made.message());
    return false;
  }
  const std::size_t before = failures.size();
  for (std::size_t r = 0; r < evaluation.references.size(); ++r) {
    const std::filesystem::path file = folder / (PlanName(r) + ".KV2");
    const core::DayImage image = core::EncodeDayState(evaluation.references[r].best.plan.day);
    const int error = platform::WriteHostFile(file, image, platform::HostWriteMode::kCreateNew);
    if (error == EEXIST) {
      failures.push_back(file.string() + " gibt es schon: nicht überschrieben");
    } else if (error != 0) {
      failures.push_back(file.string() + " nicht geschrieben: " + std::strerror(error));
    }
  }
  return failures.size() == before;
}

}  // namespace evaluation
