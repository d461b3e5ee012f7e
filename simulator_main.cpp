// The simulator: one day of electricity supply, hour by hour.
#include <cstdio>

#include "evaluation/day_figures.h"
#include "platform/launcher/launcher.h"
#include "ui/day_cycle.h"
#include "ui/day_result_text.h"
#include "ui/program_context.h"
#include "ui/pupil_help.h"

namespace {

constexpr platform::ProgramInfo kSimulator{
    "simulator", "[ADAPTER]",
    "KALVANOR: ein Tag der Stromversorgung, Stunde für Stunde geplant.\n"
    "KALVANOR: one day of electricity supply, planned hour by hour.\n"
    "\n"
    "ADAPTER: C (CGA), M (MCGA), E (EGA), E64 (EGA 64 KB), EM (EGA mono),\n"
    "  H (Hercules) oder V (VGA); ohne ihn wird die Grafikkarte erkannt.\n"
    "ADAPTER: C (CGA), M (MCGA), E (EGA), E64 (EGA 64 KB), EM (EGA mono),\n"
    "  H (Hercules) or V (VGA); without it the graphics adapter is detected.\n",
    true, ui::kPupilHelp};

// Formats with two decimals, so 1234.5 becomes "1234.50". snprintf limits the text to the buffer,
// at most 31 characters and the terminating zero.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The program ends through Halt, which unwinds through here: a day that reached its results
// leaves them for the host.
class DayResultsSummary {
 public:
  DayResultsSummary(const ui::ProgramContext& context, platform::ProgramSummary& summary)
      : context_(context), summary_(summary) {}
  DayResultsSummary(const DayResultsSummary&) = delete;
  DayResultsSummary& operator=(const DayResultsSummary&) = delete;
  ~DayResultsSummary() {
    // A day left before its results were computed keeps the host's summary as it was.
    if (!context_.dayResultsComputed) return;
    const core::DayState& day = context_.day;
    const evaluation::DayFigures figures{day.totalCost, day.surplusPenalty, day.shortfallPenalty,
                                         day.totalDemand};
    summary_.figures = {{"Kosten", Figure(figures.cost)},
                        {"Überdeckung", Figure(figures.surplus)},
                        {"Unterdeckung", Figure(figures.shortfall)},
                        {"Summe", Figure(figures.Score())}};
    // The day is captured by copy, because the closing text can be asked for after the context and
    // its day are gone.
    summary_.closingText = [day] { return ui::DayResultText(ui::JudgeDay(day)); };
  }

 private:
  // Both are references, so the context and the summary must outlive this object.
  const ui::ProgramContext& context_;
  platform::ProgramSummary& summary_;
};

}  // namespace

// The lambda is the program proper: RunProgram supplies the machine and the host, and its return
// value becomes the exit code.
int main(int argc, char** argv) {
  return platform::RunProgram(argc, argv, kSimulator,
                              [](platform::Pc& pc, platform::ProgramHost& host) {
                                ui::ProgramContext context(pc, host.journal);
                                // Declared after context and therefore destroyed before it, on a
                                // normal return as well as during unwinding; the destructor can
                                // still read the day. With the order reversed it would read a
                                // destroyed context.
                                const DayResultsSummary results(context, host.summary);
                                ui::RunDay(context);
                              });
}
