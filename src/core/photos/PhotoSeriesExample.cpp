/*
 * Builds an example inventory by running a script and then driving the photo browser the way a
 * user would. The script supplies the area and the plots, a single-book area takes its book's
 * breaks, and each plot in turn gets its photo values through PhotoBrowser. All of this runs in
 * one transaction on a staged copy, with ScriptedDialogs in place of real dialogs.
 */
#include "photos/PhotoSeriesExample.h"
#include "inventory/AppState.h"
#include "inventory/DatabaseBuilder.h"
#include "photos/PhotoBrowser.h"
#include "photos/PhotoQueries.h"
#include "photos/PhotoSeriesCreation.h"
#include "support/Error.h"
#include "support/ScriptedDialogs.h"
#include "support/VbConversions.h"


namespace brn {

namespace {

void takeBookBreaks(AppState &state)
{
    Recordset &area = state.gRsInventoryArea;
    if (vb::toText(area.value(QStringLiteral("InventoryType"))) != SingleBookMode)
        return;
    Recordset books;
    // Only active books are listed, so an area that names an inactive book fails just like one
    // that names an unknown book.
    OpenActiveBooks(books, state.gConnPhoto);
    const QVariant label = area.value(QStringLiteral("BookLabel"));
    if (!books.find(QStringLiteral("BookLabel"), label))
        throw Error(ErrorNumber::ItemNotFound,
                    QStringLiteral("The book %1 is not in the photo database").arg(vb::toText(label)));
    WriteSingleBookChoice(area, books);
}

void choosePhotos(AppState &state, PhotoBrowser &browser, const ScriptedDialogs &dialogs)
{
    const QString plot = vb::toText(state.gRsPlot.value(QStringLiteral("PlotNumber")));
    // Fails on any recorded dialog as well, even when the step itself reports success. That also
    // catches a message raised by SetLoadings, because each of those calls is followed by another
    // check.
    auto check = [&](bool done, const QString &what) {
        if (!done || !dialogs.shown().isEmpty())
            throw Error(ErrorNumber::ItemNotFound, QStringLiteral("Plot %1: %2 %3")
                                                       .arg(plot, what, dialogs.messages().join(QStringLiteral("; "))));
    };
    check(browser.SetForm(), QStringLiteral("the photo list cannot be shown"));
    const QString depths = browser.sourceCaption(SourceGroup::Depths);
    // Large is picked only when the depths label matches Large and differs from Fine. With Fine
    // "Demo/1", Large "Demo/2" and Depths "Demo/2" the depths go with Large; when all three are
    // "Demo/1" they go with Fine.
    const bool depthsWithLarge = depths == browser.sourceCaption(SourceGroup::Large)
        && depths != browser.sourceCaption(SourceGroup::Fine);
    browser.chooseDepthsWith(depthsWithLarge ? SourceGroup::Large : SourceGroup::Fine);
    // Depths has no entry of its own, since chooseDepthsWith has just tied it to Fine or Large.
    const std::pair<SourceGroup, LoadingSelector> groups[] = {{SourceGroup::Fine, LoadingSelector::SelectFine},
                                                              {SourceGroup::Large, LoadingSelector::SelectLarge},
                                                              {SourceGroup::Live, LoadingSelector::SelectLive}};
    for (const auto &[group, selector] : groups) {
        // FindSource has to come first: it moves to the group's photo, which SetLoadings then
        // copies from.
        check(browser.FindSource(group) && browser.hasCurrentPhoto(),
              QStringLiteral("no photo %1 in its book").arg(browser.sourceCaption(group)));
        browser.SetLoadings(selector);
    }
    check(browser.accept(), QStringLiteral("the photo choices are incomplete"));
}

}

void BuildPhotoSeriesExample(const QString &target, const QString &templatePath, const QString &photoDbPath,
                             const QString &script)
{
    buildFromTemplate(target, templatePath, [&](const QString &staged) {
        ScriptedDialogs dialogs;
        AppState state;
        state.dialogs = &dialogs;
        state.gConnInventory.open(staged);
        state.gConnPhoto.open(photoDbPath);
        {
            // The commit is reached only after every plot has passed its checks; an exception on
            // the way skips it.
            Transaction tx(state.gConnInventory);
            state.gConnInventory.execScript(readTextFile(script));
            state.gRsInventoryArea.open(state.gConnInventory, QStringLiteral("select * from InventoryArea;"));
            state.gRsPlot.open(state.gConnInventory, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
            takeBookBreaks(state);
            PhotoBrowser browser(state);
            for (int p = 0; p < state.gRsPlot.recordCount(); ++p) {
                // One browser serves all plots, so the plot row must be moved before choosePhotos
                // runs.
                state.gRsPlot.setPosition(p);
                choosePhotos(state, browser, dialogs);
            }
            browser.rsPhotoTmp.close();
            tx.commit();
        }
        // Recordsets close before the connections they were opened on, and all of them before the
        // callback returns, so nothing here still holds the staged file.
        state.gRsPlot.close();
        state.gRsInventoryArea.close();
        state.gConnInventory.close();
        state.gConnPhoto.close();
    });
}

}
