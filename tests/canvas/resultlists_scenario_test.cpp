// The result lists on a measurement made by mouse: highlight and its restoring, and the
// deletion of markers and samples with every list shortened at one index.
#include "measurementfixture.h"

using namespace scenario;

namespace {

struct ResultLists : MeasurementFixture {
    void SetUp() override
    {
        MeasurementFixture::SetUp();
        setUpMarkers();
        pickSamples();
        ui().clearCalls();
        ASSERT_EQ(st().List1.items(), (QStringList{"50", "141.42", "8.83"}));
    }

    QColor crossColour(int x, int y)
    {
        const QColor left = pixel(x - 5, y);
        EXPECT_EQ(pixel(x + 5, y), left);
        EXPECT_EQ(pixel(x, y + 5), left);
        return left;
    }

    struct Highlight {
        int selno, sselx, ssely, mselx, msely;
        bool operator==(const Highlight&) const = default;
    };
    Highlight highlight() { return {st().selno, st().sselx, st().ssely, st().mselx, st().msely}; }

    // Markers, in the order of the lists: List5, List6, List7, List10, List11.
    QList<QStringList> markerLists()
    {
        return {st().List5.items(), st().List6.items(), st().List7.items(), st().List10.items(),
                st().List11.items()};
    }
    QList<QStringList> sampleLists()
    {
        return {st().List1.items(), st().List2.items(), st().List3.items(), st().List4.items()};
    }
};

}  // namespace

TEST_F(ResultLists, ClickHighlightsOneBandAndLeavingRestoresItsColour)
{
    // Samples at (200, 100), (250, 40), (300, 200); markers at (40, 60), (60, 140),
    // (80, 100), (100, 180).
    struct Step {
        const char* what;
        QListView* view;
        int row;
        Highlight after;
        QPoint red;
        QList<std::pair<QPoint, QColor>> others;
    };
    const Step steps[] = {
        {"sample 0", form().List1View, 0, {0, 200, 100, 0, 0}, {200, 100}, {}},
        {"sample 1: sample 0 green again", form().List1View, 1, {1, 250, 40, 0, 0}, {250, 40},
         {{{200, 100}, toolkit::kGreen}}},
        {"marker 2: sample 1 green again", form().List5View, 2, {2, 250, 40, 80, 100}, {80, 100},
         {{{250, 40}, toolkit::kGreen}, {{200, 100}, toolkit::kGreen}}},
        {"marker 0: marker 2 blue again", form().List5View, 0, {0, 250, 40, 40, 60}, {40, 60},
         {{{80, 100}, toolkit::kBlue}, {{250, 40}, toolkit::kGreen}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        select(step.view, step.row);
        EXPECT_EQ(highlight(), step.after);
        EXPECT_EQ(crossColour(step.red.x(), step.red.y()), toolkit::kRed);
        for (const auto& [at, colour] : step.others)
            EXPECT_EQ(crossColour(at.x(), at.y()), colour) << at.x() << ", " << at.y();
    }
    // The marker label drawn again: black box, left of its white text.
    EXPECT_EQ(pixel(41, 59), toolkit::kBlack);

    // Clicking the selected sample entry again: its label is drawn again in its white box.
    form().List1_Click();
    EXPECT_EQ(highlight(), (Highlight{1, 250, 40, 40, 60}));
    EXPECT_EQ(crossColour(250, 40), toolkit::kRed);
    EXPECT_EQ(crossColour(40, 60), toolkit::kBlue);
    EXPECT_EQ(pixel(251, 39), toolkit::kWhite);

    // Leaving a list gives the cross its colour back; the highlight stays recorded.
    form().List1_LostFocus();
    EXPECT_EQ(crossColour(250, 40), toolkit::kGreen);
    select(form().List5View, 3);
    form().List5_LostFocus();
    EXPECT_EQ(crossColour(100, 180), toolkit::kBlue);
    EXPECT_EQ(highlight(), (Highlight{3, 250, 40, 100, 180}));

    // A sample click gives a highlighted marker its blue back before adding the band.
    select(form().List5View, 1);
    EXPECT_EQ(crossColour(60, 140), toolkit::kRed);
    click(350, 150);
    EXPECT_EQ(crossColour(60, 140), toolkit::kBlue);
    EXPECT_EQ(crossColour(350, 150), toolkit::kGreen);
    EXPECT_EQ(st().List1.ListCount(), 4);
    EXPECT_TRUE(ui().calls.empty());
}

TEST_F(ResultLists, DeletionShortensEveryListAtOneIndexAndRecomputes)
{
    // A marker: confirmed with OK, removed from its five lists.
    select(form().List5View, 1);
    ui().msgBoxAnswers = {toolkit::vbOK};
    form().List5_MouseDown(2);
    ASSERT_EQ(ui().calls.size(), 1u);
    EXPECT_EQ(ui().calls[0].text, kConfirmDelete);
    EXPECT_EQ(ui().calls[0].style, toolkit::vbOKCancel);
    EXPECT_EQ(markerLists(), (QList<QStringList>{{"100", "50", "12.5"},
                                                 {"60", "100", "180"},
                                                 {"40", "80", "100"},
                                                 {"0.2", "0.4", "0.8"},
                                                 {"40", "80", "160"}}));
    EXPECT_EQ(st().List1.items(), (QStringList{"50", "141.42", "8.83"}));
    EXPECT_EQ(highlight(), (Highlight{1, 0, 0, 0, 0}));
    EXPECT_EQ(st().flag, kSamplePicking);
    EXPECT_EQ(pixel(60, 140), picturePixel(60, 140));
    EXPECT_EQ(pixel(55, 140), picturePixel(55, 140));
    EXPECT_EQ(Form1::listIndex(form().List5View), -1);
    ui().clearCalls();

    // Refusals that change nothing: Cancel, the left button, nothing selected, and the
    // last two markers.
    const auto markersBefore = markerLists();
    select(form().List5View, 0);
    ui().msgBoxAnswers = {toolkit::vbCancel};
    form().List5_MouseDown(2);
    form().List5_MouseDown(1);
    form().List5View->selectionModel()->clear();
    form().List5_MouseDown(2);
    EXPECT_EQ(ui().messages(), (QStringList{kConfirmDelete, kSelectFirst}));
    EXPECT_EQ(markerLists(), markersBefore);
    ui().clearCalls();

    select(form().List5View, 1);
    ui().msgBoxAnswers = {toolkit::vbOK};
    form().List5_MouseDown(2);
    EXPECT_EQ(st().List5.items(), (QStringList{"100", "12.5"}));
    select(form().List5View, 0);
    form().List5_MouseDown(2);
    EXPECT_EQ(ui().messages(), (QStringList{kConfirmDelete, kTwoMarkersKept}));
    EXPECT_EQ(markerLists(), (QList<QStringList>{{"100", "12.5"},
                                                 {"60", "180"},
                                                 {"40", "100"},
                                                 {"0.2", "0.8"},
                                                 {"40", "160"}}));
    ui().clearCalls();

    // A sample: removed from its four lists; Save stays while samples remain.
    select(form().List1View, 0);
    ui().msgBoxAnswers = {toolkit::vbOK};
    form().List1_MouseDown(2);
    EXPECT_EQ(sampleLists(), (QList<QStringList>{{"141.42", "8.83"},
                                                 {"250", "300"},
                                                 {"40", "200"},
                                                 {"0.1", "0.9"}}));
    EXPECT_EQ(pixel(200, 100), picturePixel(200, 100));
    EXPECT_TRUE(form().buttonEnabled(btnSaveIndex));
    EXPECT_EQ(st().flag, kSamplePicking);

    // In marker entry too, a deletion ends in sample picking.
    rightClick(5, 5);
    ASSERT_NE(form().settingsWindow(), nullptr);
    form().settingsWindow()->Command2_Click();
    EXPECT_EQ(st().flag, kMarkerEntry);
    select(form().List1View, 0);
    ui().msgBoxAnswers = {toolkit::vbOK};
    form().List1_MouseDown(2);
    EXPECT_EQ(sampleLists(), (QList<QStringList>{{"8.83"}, {"300"}, {"200"}, {"0.9"}}));
    EXPECT_EQ(st().flag, kSamplePicking);

    // One sample left: a click highlights nothing; deleting it switches Save off.
    select(form().List1View, 0);
    EXPECT_EQ(highlight().sselx, 0);
    ui().msgBoxAnswers = {toolkit::vbOK};
    form().List1_MouseDown(2);
    EXPECT_EQ(sampleLists(), (QList<QStringList>{{}, {}, {}, {}}));
    EXPECT_FALSE(form().buttonEnabled(btnSaveIndex));
    EXPECT_EQ(st().flag, kSamplePicking);
    deleteDeferred();
}
