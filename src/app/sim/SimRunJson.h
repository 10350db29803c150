#pragma once
// The one list of a simulated run's figures and the menu visit's, turned into JSON and back: the
// single-seed --json output, the balance report's seeds and the batch workers' results all write
// a run through it, so a figure added to SimRunResult and to the list reaches every output at
// once. Called by SimReport, BalanceReport and SimBatch on the main thread.

#include "app/sim/SimRunResult.h"

#include <nlohmann/json_fwd.hpp>

namespace Kav::App::Sim {

// How a run is written.
enum class e_SimJsonForm {
    // Every figure at full precision, for a worker's result that the batch reads back.
    Wire,
    // Game figures to two decimals, wall-clock figures as measured (kav-sim --json).
    Printed,
    // As Printed without the wall-clock figures, so that a report depends only on the seeds.
    Report,
};

class SimRunJson {
public:
    // The run's figures, then the visit after it and the economy, flat in one object.
    static nlohmann::ordered_json Write(const SimRunResult& run, e_SimJsonForm form);
    // A visit alone (the menu before the first run), with the names it has in a run's object.
    static nlohmann::ordered_json Write(const SimMenuVisit& visit, e_SimJsonForm form);

    // Read back what Write gave in the Wire form; false when a figure is missing or of another type.
    static bool Read(const nlohmann::ordered_json& in, SimRunResult& run);
    static bool Read(const nlohmann::ordered_json& in, SimMenuVisit& visit);
};

} // namespace Kav::App::Sim
