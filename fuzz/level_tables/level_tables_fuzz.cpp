// libFuzzer target: the three level tables read from any bytes; a table that loads keeps every stored
// index inside itself whatever index is set or found in the store.
#include "data/task_cfg.h"
#include "support/table_fuzz.h"

namespace
{

// Index `i` read back from a table of `n` rows: 0 for an empty table, else one of its rows.
void CheckIndex(int i, size_t n, const char* what)
{
    // With 5 rows, 0 to 4 pass, while -1 and 5 fault.
    if (i < 0 || (n == 0 && i != 0) || (n > 0 && size_t(i) >= n)) kf::Fault(what);
}

// One table takes all the probes in turn, so each check also covers the state left by the probes
// before it.
void Main(kest::TaskCfg& t, const std::vector<int>& probes)
{
    for (int p : probes)
    {
        t.SetCurrentTaskIndex(p);
        CheckIndex(t.CurrentTaskIndex(), t.taskStructs.size(), "main: current index outside the table");
        CheckIndex(t.BiggestLevel(), t.taskStructs.size(), "main: highest level outside the table");
        // Only the order of the two is required: current 2 with highest 5 passes, current 5 with
        // highest 2 faults.
        if (t.BiggestLevel() < t.CurrentTaskIndex()) kf::Fault("main: the current level passed the highest");
        // Faults both ways: a null row from a filled table, or a row from an empty one.
        if ((t.GetCurrentTaskCfg() == nullptr) != t.taskStructs.empty()) kf::Fault("main: row lookup");
        // Comes after the checks, so whatever it changes in the table is seen by the next probe's
        // checks.
        t.MarkPlayed();
        t.GetPlayedTaskCfg();
        t.GetTaskStatus(p);
    }
}

void Dart(kest::TaskCfg_FB& t, const std::vector<int>& probes)
{
    for (int p : probes)
    {
        t.SetCurrentTaskIndex_FB(p);
        CheckIndex(t.CurrentTaskIndex_FB(), t.taskStructs_FB.size(), "dart: current index outside the table");
        CheckIndex(t.BiggestLevel_FB(), t.taskStructs_FB.size(), "dart: highest level outside the table");
        if ((t.GetCurrentTaskCfg_FB() == nullptr) != t.taskStructs_FB.empty()) kf::Fault("dart: row lookup");
        // The probe's lowest bit picks the first argument and the whole probe is the second: 7
        // passes 1 and 7, 8 passes 0 and 8. The count returned must stay in 0..3 for either.
        int stars = t.SetCurrentStarCount_FB(p & 1, p);
        if (stars < 0 || stars > 3) kf::Fault("dart: stars outside 0..3");
        t.GetTaskStatus(p);
    }
}

void Knife(kest::TaskCfg_YWD& t, const std::vector<int>& probes)
{
    for (int p : probes)
    {
        t.SetCurrentTaskIndex_YWD(p);
        CheckIndex(t.CurrentTaskIndex_YWD(), t.taskStructs_YWD.size(),
                   "knife: current index outside the table");
        CheckIndex(t.BiggestLevel_YWD(), t.taskStructs_YWD.size(), "knife: highest level outside the table");
        if ((t.GetCurrentTaskCfg_YWD() == nullptr) != t.taskStructs_YWD.empty())
            kf::Fault("knife: row lookup");
        // Called even when the table is empty, so the star bound has to hold without a current row
        // too.
        int stars = t.SetCurrentStarCount_YWD(p & 1, p);
        if (stars < 0 || stars > 3) kf::Fault("knife: stars outside 0..3");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<int> probes = kf::Probes(data, size);
    // Each table lives only inside its own `if`, so indexes set on one object are not carried to
    // the next.
    if (kest::TaskCfg t; kf::LoadTable("Assets/Fuzz/TaskCfg.json", data, size, t)) Main(t, probes);
    if (kest::TaskCfg_FB t; kf::LoadTable("Assets/Fuzz/TaskCfg_FB.json", data, size, t)) Dart(t, probes);
    if (kest::TaskCfg_YWD t; kf::LoadTable("Assets/Fuzz/TaskCfg_YWD.json", data, size, t)) Knife(t, probes);
    return 0;
}
