// The measurement document without any window: one change signal per step with the parts
// it changed, edits that change nothing kept out of the history, undo and redo putting the
// records back, and what counts as unsaved.
#include "measurement/commands/addmarkercommand.h"
#include "measurement/commands/addsamplecommand.h"
#include "measurement/commands/commentcommand.h"
#include "measurement/commands/deletemarkercommand.h"
#include "measurement/commands/detectcommand.h"
#include "measurement/commands/editmarkermasscommand.h"
#include "measurement/commands/lanecommand.h"
#include "measurement/commands/modelchangecommand.h"
#include "measurement/commands/quantitycommand.h"
#include "measurement/doubtfulmarkers.h"
#include "measurement/measurementdocument.h"
#include "measurement/recalculation.h"
#include "measurement/toolbarbuttons.h"
#include "measurement/workflowmessages.h"
#include "support/documentaccess.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives a MeasurementDocument with no window or picture. Tests change its state through the test
// access, or hand it commands through perform and pushEdit, and then look at the signals, the
// history and the records. A record copied before an edit and one copied after it are the measure:
// undo has to give back the first and redo the second. Where a command asks for a redraw or new
// masses, a small Recalculation takes that part; one notes the calls and can fail on demand, the
// other changes the mode.
struct Document : testing::Test {
    MeasurementDocument document;
    MeasurementState& st() { return MeasurementDocumentTestAccess::state(document); }

    // A sample band added as a step and pushed as its edit.
    void addSample(const QString& x, const QString& y)
    {
        // Declared first, so that it is destroyed last: the step is still open while the edit is
        // pushed, and the lists, the button and the edit belong to one change.
        const MeasurementDocument::Step step(document);
        // Has to be copied before the lists change, because this is the state that undo puts back.
        MeasurementRecord before = document.record();
        st().List2.AddItem(x);
        st().List3.AddItem(y);
        st().List1.AddItem(QStringLiteral("50"));
        // Set before the push so that the button belongs to the edit; the undo test below expects
        // it to be off again.
        document.setButtonEnabled(10, true);
        document.pushEdit(std::make_unique<AddSampleCommand>(document, std::move(before)));
    }
};

}  // namespace

TEST_F(Document, AStepSignalsOnceWithThePartsItChangedAndNestedStepsOnlyAtTheEnd)
{
    QSignalSpy changed(&document, &MeasurementDocument::changed);
    {
        const MeasurementDocument::Step outer(document);
        {
            const MeasurementDocument::Step inner(document);
            st().List5.AddItem(QStringLiteral("100"));
            st().fitslope = -2;
        }
        // The inner step has ended, but the outer one is still open, so nothing may have been
        // signalled yet.
        EXPECT_EQ(changed.count(), 0);
        st().flag = 3;
        document.setComment(QStringLiteral("gel 1"));
    }
    ASSERT_EQ(changed.count(), 1);
    // The one signal carries the parts of both steps: List5 belongs to the markers, fitslope to
    // the calibration, flag to the mode, and the comment to itself.
    EXPECT_EQ(changed.at(0).at(0).value<MeasurementParts>(),
              MeasurementParts(MeasurementPart::Markers) | MeasurementPart::Calibration |
                  MeasurementPart::Mode | MeasurementPart::Comment);

    // A step that changes nothing says nothing; neither does a highlight, which no record keeps.
    {
        const MeasurementDocument::Step nothing(document);
        st().sselx = 12;
    }
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(Document, AnEditThatChangedNothingNeverEntersTheHistory)
{
    // Nothing changes between this copy and the push, so the command finds the same record before
    // and after. pushEdit then returns false and leaves no empty entry for the user to undo.
    MeasurementRecord before = document.record();
    EXPECT_FALSE(document.pushEdit(std::make_unique<CommentCommand>(document, std::move(before))));
    EXPECT_EQ(document.history().count(), 0);
}

TEST_F(Document, UndoAndRedoPutTheRecordsBackAndSaySo)
{
    const MeasurementRecord empty = document.record();
    addSample(QStringLiteral("150"), QStringLiteral("100"));
    const MeasurementRecord one = document.record();
    addSample(QStringLiteral("160.5"), QStringLiteral("180.25"));
    const MeasurementRecord two = document.record();
    ASSERT_EQ(document.history().count(), 2);
    EXPECT_EQ(document.history().undoText(), QStringLiteral("サンプルの追加"));

    QSignalSpy restored(&document, &MeasurementDocument::restored);
    st().sselx = st().ssely = 40;  // a highlight goes with an undo, as with a redraw
    document.history().undo();
    // Whole records are compared, so a field that undo forgets fails here even if no other line
    // mentions it.
    EXPECT_EQ(document.record(), one);
    EXPECT_EQ(st().sselx, 0);
    document.history().undo();
    EXPECT_EQ(document.record(), empty);
    EXPECT_FALSE(document.buttonEnabled(10));
    document.history().redo();
    document.history().redo();
    EXPECT_EQ(document.record(), two);
    // One signal for each move through the history, two undos and two redos.
    EXPECT_EQ(restored.count(), 4);
    // The lists are shared with the history, not copied.
    EXPECT_EQ(st().List2.items().constData(), two.list(2).constData());
}

TEST_F(Document, UnsavedFollowsTheHistorysCleanStateAndWhatADataFileKeeps)
{
    document.startFreshHistory();
    EXPECT_FALSE(document.hasUnsavedChanges());
    addSample(QStringLiteral("150"), QStringLiteral("100"));
    EXPECT_TRUE(document.hasUnsavedChanges());
    document.markSaved();
    EXPECT_FALSE(document.hasUnsavedChanges());
    // Going back behind the saved point counts as unsaved, since the file holds the sample that
    // has just been taken away. The redo returns to the saved point and the document is clean
    // again without another save.
    document.history().undo();
    EXPECT_TRUE(document.hasUnsavedChanges());
    document.history().redo();
    EXPECT_FALSE(document.hasUnsavedChanges());
    // Changed outside the history (a list set by a step that keeps no edit): unsaved too.
    st().List5.setItems({QStringLiteral("100"), QStringLiteral("25")});
    // The history still stands at its saved point, so this can only come from comparing what a
    // data file would keep with what was saved.
    EXPECT_TRUE(document.hasUnsavedChanges());
    // The mode and the toolbar are no part of a data file.
    document.markSaved();
    st().flag = 5;
    document.setButtonEnabled(3, true);
    EXPECT_FALSE(document.hasUnsavedChanges());
}

namespace {

// A recalculation that records what the edits ask of it; the redraw fails on demand.
struct ScriptedRecalculation : Recalculation {
    // Set to false, it makes calculate report that the picture cannot be read, which is how the
    // tests reach the path where an edit is given up.
    bool pictureReadable = true;
    // The calls in the order they were made, with the text of a failure after "told: ". Tests
    // clear it between edits to see one edit alone.
    QStringList calls;
    bool calculate() override
    {
        calls << QStringLiteral("calculate");
        return pictureReadable;
    }
    void FitLine() override { calls << QStringLiteral("FitLine"); }
    void band() override { calls << QStringLiteral("band"); }
    void tellRedrawFailed(const QString& outcome) override { calls << QStringLiteral("told: ") + outcome; }
};

}  // namespace

TEST_F(Document, AMarkerIsAddedByOneEditThatAClickAndDetectShare)
{
    ScriptedRecalculation recalculation;
    const MeasurementRecord empty = document.record();
    ASSERT_TRUE(document.perform(std::make_unique<AddMarkerCommand>(
        document, recalculation, MarkerBand{40, 60.5f, QStringLiteral("100"), 20, 220}, document.record())));
    // The order matters as much as the calls: the redraw comes first, because an edit stops there
    // if it fails, then the fit, then the bands.
    EXPECT_EQ(recalculation.calls, QStringList({"calculate", "FitLine", "band"}));
    EXPECT_EQ(st().List5.items(), QStringList{"100"});
    EXPECT_EQ(st().List6.items(), QStringList{"60.5"});
    EXPECT_EQ(st().List7.items(), QStringList{"40"});
    // List11 holds the distance from the top that the marker brought along: 60.5 - 20 = 40.5.
    EXPECT_EQ(st().List11.items(), QStringList{"40.5"});
    EXPECT_EQ(document.history().undoText(), QStringLiteral("マーカー 100 の追加"));

    // Detect's ladder adds two at once, in one edit.
    recalculation.calls.clear();
    ASSERT_TRUE(document.perform(std::make_unique<DetectCommand>(
        document, recalculation,
        std::vector<MarkerBand>{{50, 100, QStringLiteral("50"), 20, 220}, {50, 140, QStringLiteral("25"), 21, 221}})));
    // Two markers, but the work is done once, after both are in the lists.
    EXPECT_EQ(recalculation.calls, QStringList({"calculate", "FitLine", "band"}));
    EXPECT_EQ(st().List5.items(), QStringList({"100", "50", "25"}));
    // Each distance uses its own marker's top: 100 - 20 = 80 and 140 - 21 = 119. The first marker
    // keeps its 40.5, although ystart moves on to 21 with the last one added.
    EXPECT_EQ(st().List11.items(), QStringList({"40.5", "80", "119"}));
    EXPECT_EQ(st().ystart, 21);
    EXPECT_EQ(st().yend, 221);
    EXPECT_EQ(document.history().count(), 2);
    // Two undos take away three markers, as Detect's two are a single entry in the history.
    document.history().undo();
    document.history().undo();
    EXPECT_EQ(document.record(), empty);
}

TEST_F(Document, AnEditWhoseRedrawCannotReadThePictureIsGivenUpWhole)
{
    ScriptedRecalculation recalculation;
    document.perform(std::make_unique<AddMarkerCommand>(document, recalculation,
                                                        MarkerBand{40, 60, QStringLiteral("100"), 20, 220},
                                                        document.record()));
    const MeasurementRecord one = document.record();
    recalculation.pictureReadable = false;
    recalculation.calls.clear();
    EXPECT_FALSE(document.perform(std::make_unique<DetectCommand>(
        document, recalculation,
        std::vector<MarkerBand>{{50, 100, QStringLiteral("50"), 20, 220}, {50, 140, QStringLiteral("25"), 20, 220}})));
    // After the failed redraw neither the fit nor the bands are asked for, and the user is told
    // once, with the text that belongs to adding a marker.
    EXPECT_EQ(recalculation.calls,
              QStringList({"calculate", QStringLiteral("told: ") + workflowmessages::kMarkerNotAdded}));
    // The lists are back as they were and the history has not grown, so no half of the two markers
    // is left to undo.
    EXPECT_EQ(document.record(), one);
    EXPECT_EQ(document.history().count(), 1);

    recalculation.calls.clear();
    // Deleting follows the same path, with its own text for what did not happen.
    EXPECT_FALSE(document.perform(std::make_unique<DeleteMarkerCommand>(document, recalculation, 0, "100")));
    EXPECT_EQ(recalculation.calls,
              QStringList({"calculate", QStringLiteral("told: ") + workflowmessages::kNothingDeleted}));
    EXPECT_EQ(document.record(), one);
    EXPECT_EQ(document.history().count(), 1);
}

TEST_F(Document, SamplesAddedTurnOnSaveAndOutputAndUndoTurnsThemOff)
{
    ScriptedRecalculation recalculation;
    const MeasurementRecord empty = document.record();
    ASSERT_TRUE(document.perform(std::make_unique<AddSampleCommand>(document, recalculation, QPointF(150.25, 100))));
    // A sample needs no redraw, so calculate is not among the calls; only the fit and the bands
    // are.
    EXPECT_EQ(recalculation.calls, QStringList({"FitLine", "band"}));
    EXPECT_EQ(st().List2.items(), QStringList{"150.25"});
    EXPECT_EQ(st().List3.items(), QStringList{"100"});
    EXPECT_TRUE(document.buttonEnabled(btnSaveIndex));
    EXPECT_TRUE(document.buttonEnabled(btnOutputIndex));
    const MeasurementRecord one = document.record();
    document.history().undo();
    EXPECT_EQ(document.record(), empty);
    EXPECT_FALSE(document.buttonEnabled(btnSaveIndex));
    // Redo puts the record after back without asking for the masses again.
    recalculation.calls.clear();
    document.history().redo();
    EXPECT_EQ(document.record(), one);
    // The record after the edit holds the computed values already, so redo copies it back and does
    // not compute them again.
    EXPECT_TRUE(recalculation.calls.isEmpty());
}

namespace {

// The redraw as the program's own does it: it puts the workflow into marker entry.
struct ModeSettingRecalculation : Recalculation {
    // A reference to the document's own state, so the document has to outlive this object; the
    // test below creates them in that order.
    MeasurementState& state;
    explicit ModeSettingRecalculation(MeasurementState& st) : state(st) {}
    bool calculate() override
    {
        // Overwrites the mode on every redraw. A command that does not put the mode back therefore
        // fails the test when it starts in sample picking.
        state.flag = kMarkerEntry;
        return true;
    }
    void FitLine() override {}
    void band() override {}
    void tellRedrawFailed(const QString&) override {}
};

}  // namespace

TEST_F(Document, EveryEditOfLanesMassModelQuantitiesOrDetectKeepsTheModeItFound)
{
    using Make = std::function<std::unique_ptr<RecordCommand>(MeasurementDocument&, Recalculation&)>;
    const struct {
        const char* edit;
        Make make;
        // The modes in which the edit is tried. Detect has one for each kind, because the mode
        // decides what it adds.
        std::vector<std::uint8_t> modes;
    } cases[] = {
        {"lanes",
         [](MeasurementDocument& d, Recalculation& r) {
             return std::make_unique<LaneCommand>(d, r, QStringLiteral("40:30,120:30"), QStringLiteral("レーンの追加"));
         },
         {kMarkerEntry, kSamplePicking}},
        {"mass",
         [](MeasurementDocument& d, Recalculation& r) {
             return std::make_unique<EditMarkerMassCommand>(d, r, 1, QStringLiteral("50"), QStringLiteral("55"));
         },
         {kMarkerEntry, kSamplePicking}},
        {"model",
         [](MeasurementDocument& d, Recalculation& r) { return std::make_unique<ModelChangeCommand>(d, r, 1); },
         {kMarkerEntry, kSamplePicking}},
        {"quantities",
         [](MeasurementDocument& d, Recalculation&) {
             return std::make_unique<QuantityCommand>(d, QStringLiteral("method=boundary"), QStringLiteral("定量の方法"));
         },
         {kMarkerEntry, kSamplePicking}},
        // Detect adds markers in marker entry and samples in sample picking.
        {"detected markers",
         [](MeasurementDocument& d, Recalculation& r) {
             return std::make_unique<DetectCommand>(
                 d, r, std::vector<MarkerBand>{{50, 100, QStringLiteral("25"), 20, 220}});
         },
         {kMarkerEntry}},
        {"detected samples",
         [](MeasurementDocument& d, Recalculation& r) {
             return std::make_unique<DetectCommand>(d, r, std::vector<QPointF>{{80, 90}, {80, 130}});
         },
         {kSamplePicking}},
    };
    for (const auto& c : cases) {
        for (const std::uint8_t mode : c.modes) {
            // A new document for every edit and mode, so that nothing of the previous round, the
            // history included, can affect the next.
            MeasurementDocument doc;
            MeasurementState& s = MeasurementDocumentTestAccess::state(doc);
            // The lists are filled by hand so that every edit has something to work on: two
            // markers at x 40 and one sample at x 80. The values agree with each other. With the
            // top at 20 and a height of 200, the marker at y 60 has the distance 40 and the
            // fraction 40 / 200 = 0.2, the one at 100 has 80 and 0.4, and the sample at 80 has
            // 0.3.
            s.List8.setItems({"0", "20", "200", "20", "0", "0"});
            s.List9.setItems({"0", "220", "200", "220", "0", "0"});
            s.List5.setItems({"100", "50"});
            s.List6.setItems({"60", "100"});
            s.List7.setItems({"40", "40"});
            s.List10.setItems({"0.2", "0.4"});
            s.List11.setItems({"40", "80"});
            s.List1.setItems({"70"});
            s.List2.setItems({"80"});
            s.List3.setItems({"80"});
            s.List4.setItems({"0.3"});
            s.flag = mode;
            ModeSettingRecalculation recalculation(s);
            // The edit has to go through; one that was refused would keep the mode without showing
            // anything.
            EXPECT_TRUE(doc.perform(c.make(doc, recalculation))) << c.edit;
            // Cast to int because a std::uint8_t would be printed as a character in a failure's
            // message.
            EXPECT_EQ(int(s.flag), int(mode)) << c.edit << " in mode " << int(mode);
            doc.history().undo();
            EXPECT_EQ(int(s.flag), int(mode)) << c.edit << " undone in mode " << int(mode);
        }
    }
}

// A size Detect proposed with doubt and the user accepted stays doubtful with its marker; the
// marker's mass typed again, the same or another, is the user's word and ends the doubt; a
// deleted marker takes its doubt along; undo gives the doubt back.
TEST_F(Document, ADoubtfulDetectedSizeStaysDoubtfulUntilItsMassIsTypedAgain)
{
    ScriptedRecalculation recalculation;
    std::vector<MarkerBand> markers{{40, 60.5f, QStringLiteral("250"), 20, 220, true},
                                    {40, 90.25f, QStringLiteral("130"), 20, 220, false},
                                    {40, 120, QStringLiteral("100"), 20, 220, true}};
    ASSERT_TRUE(document.perform(std::make_unique<DetectCommand>(document, recalculation, markers)));
    // Doubtful markers are kept as x:y pairs joined by semicolons. The marker at 90.25 is missing
    // from the text because it was not in doubt.
    EXPECT_EQ(st().doubtfulMarkers, QStringLiteral("40:60.5;40:120"));
    EXPECT_TRUE(doubtfulmarkers::isDoubtful(st(), 0));
    EXPECT_FALSE(doubtfulmarkers::isDoubtful(st(), 1));
    EXPECT_TRUE(doubtfulmarkers::isDoubtful(st(), 2));

    // The mass stays at 250, so the doubt is all that changes. That is enough to make it an edit
    // of its own, and the history calls it a confirmation.
    ASSERT_TRUE(document.perform(std::make_unique<EditMarkerMassCommand>(document, recalculation, 0,
                                                                         QStringLiteral("250"), QStringLiteral("250"))));
    EXPECT_EQ(document.history().undoText(), QStringLiteral("マーカー 250 を確認"));
    EXPECT_EQ(st().doubtfulMarkers, QStringLiteral("40:120"));
    ASSERT_TRUE(document.perform(std::make_unique<DeleteMarkerCommand>(document, recalculation, 2, QStringLiteral("100"))));
    // With the last doubtful marker gone there is no text at all, not an empty one.
    EXPECT_FALSE(st().doubtfulMarkers);
    // The first undo brings back the deleted marker with its doubt, the second takes back the
    // confirmation of 250, so the doubts return in the reverse order of the edits.
    document.history().undo();
    EXPECT_EQ(st().doubtfulMarkers, QStringLiteral("40:120"));
    document.history().undo();
    EXPECT_EQ(st().doubtfulMarkers, QStringLiteral("40:60.5;40:120"));

    // A redraw that fails adds nothing, doubt included.
    recalculation.pictureReadable = false;
    // The new marker is doubtful as well, so its position would show up in the text below if the
    // edit were only partly given up.
    EXPECT_FALSE(document.perform(std::make_unique<DetectCommand>(
        document, recalculation, std::vector<MarkerBand>{{50, 70, QStringLiteral("70"), 20, 220, true}})));
    EXPECT_EQ(st().doubtfulMarkers, QStringLiteral("40:60.5;40:120"));
}
