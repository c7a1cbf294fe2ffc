// libFuzzer target: the chapter table read from any bytes; a chapter found for a level holds it.
#include "data/chapter_cfg.h"
#include "support/table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kest::ChapterCfg t;
    if (!kf::LoadTable("Assets/Fuzz/ChapterCfg.json", data, size, t)) return 0;
    for (int p : kf::Probes(data, size))
    {
        t.SetCurrentChapterIndex(p);
        int i = t.CurrentChapterIndex();
        if (i < 0 || (!t.Chapters.empty() && size_t(i) >= t.Chapters.size()) || (t.Chapters.empty() && i))
            kf::Fault("current chapter outside the table");
        if (kest::ChapterItem* c = t.GetCurrentChapterItem(p))
            if (p < c->startLevel || p > c->finishLevel)
                kf::Fault("the chapter found does not hold the level");
    }
    return 0;
}
