// The cost of the profile window's undo history: the heap that 10,000 single-cell edits of the
// year plan add (each edit one command on the window's stack, as the plan's context menu makes
// it), and the average time of undoing one of them, the window showing the restored cell.
// Targets: under 20 MB for the 10,000 commands, under 1 ms for one undo.

#include "document/profileedits.h"
#include "editor/plangrid.h"
#include "editor/profileform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUndoStack>

#include <malloc.h>

#include <cstdio>

namespace {

size_t HeapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir settings;
    qputenv("ORVEL_SETTINGS", settings.filePath(QStringLiteral("ORVEL.INI")).toLocal8Bit());
    TProfileForm form(2026);
    form.resize(1280, 800);
    form.show();
    QApplication::processEvents();
    TPlanGrid *plan = form.PlanGrid();
    QUndoStack *stack = form.Edits()->UndoStack();
    stack->setUndoLimit(0); // no limit: every command stays

    constexpr int Edits = 10000;
    const std::vector<TDayPlan::Entry> entries = form.profile().Plan.Entries();
    const size_t before = HeapInUse();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Edits; ++i) {
        // Alternating day types, so every edit changes its cell.
        const TDayPlan::Entry &entry = entries[size_t(i) % entries.size()];
        plan->SetSelection({entry.Column, entry.Row, entry.Column, entry.Row});
        plan->SetSelectionDayType(entry.Record->DayType == dtCustom ? dtWork : dtCustom);
    }
    const double editMs = double(timer.nsecsElapsed()) / 1e6 / Edits;
    const size_t after = HeapInUse();
    if (stack->count() != Edits) {
        std::printf("expected %d commands, the stack holds %d\n", Edits, int(stack->count()));
        return 1;
    }
    std::printf("%d single-cell edits: %.2f MB of heap (%.0f bytes each), %.3f ms per edit\n",
                Edits, double(after - before) / (1024.0 * 1024.0), double(after - before) / Edits,
                editMs);

    constexpr int Undos = 1000;
    timer.restart();
    for (int i = 0; i < Undos; ++i)
        stack->undo();
    std::printf("undo of one single-cell edit: %.3f ms\n",
                double(timer.nsecsElapsed()) / 1e6 / Undos);
    // With the repaint of the plan that each undo asks for (the painting of the whole page, which
    // bench_plangrid measures on its own, is most of it).
    constexpr int PaintedUndos = 100;
    QApplication::processEvents();
    timer.restart();
    for (int i = 0; i < PaintedUndos; ++i) {
        stack->undo();
        QApplication::processEvents();
    }
    std::printf("undo of one single-cell edit, repainted: %.3f ms\n",
                double(timer.nsecsElapsed()) / 1e6 / PaintedUndos);
    return 0;
}
