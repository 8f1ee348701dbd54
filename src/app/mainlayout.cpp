// The main window's controls and where the layout rule puts them at any window size.
#include "app/mainlayout.h"

#include "measurement/measurementdocument.h"
#include "toolkit/canvasimage.h"
#include "toolkit/canvasview.h"
#include "toolkit/numbertext.h"

#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

int twips(int pixels) { return pixels * layout::kTwipsPerPixel; }

// The window sizes are kept in 16-bit fields of twips, frame included.
constexpr int kLargestOuterPixels = 32767 / layout::kTwipsPerPixel;

// The status line's top (twips, from the window's client top as the layout counts it):
// just below the toolbar.
constexpr int kStatusLineTop = 645;

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(layout::pixels(left), layout::pixels(top - layout::kToolbarHeight), layout::pixels(width),
                   layout::pixels(height));
}

}  // namespace

MainLayout::MainLayout(QMainWindow& window, MeasurementDocument& document, std::function<int()> menuBarHeight)
    : window_(window), document_(document), menuBarHeight_(std::move(menuBarHeight))
{
}

const MainControls& MainLayout::createControls()
{
    auto* client = new QWidget(&window_);
    window_.setCentralWidget(client);
    MainControls& c = controls_;
    c.Label1 = new QLabel(QStringLiteral("Molecular Mass"), client);
    c.Label1->setAlignment(Qt::AlignCenter);
    place(c.Label1, 7320, 720, 1455, 375);
    c.Label2 = new QLabel(QStringLiteral("Marker"), client);
    place(c.Label2, 7200, 960, 615, 255);
    c.Label3 = new QLabel(QStringLiteral("Sample"), client);
    place(c.Label3, 8400, 960, 615, 255);
    // The captions keep their places but never get cut by a wider font.
    for (QLabel* label : {c.Label1, c.Label2, c.Label3})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    // One line of text in the band the layout leaves free above the canvas (placeStatusLine).
    c.StatusLine = new QLabel(client);
    c.StatusLine->setObjectName(QStringLiteral("statusLine"));
    c.StatusLine->setTextFormat(Qt::PlainText);
    c.StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    c.Picture1 = new toolkit::CanvasView(client);
    place(c.Picture1, 120, 1200, 6400, 4800);
    const auto makeList = [&](int number, int left) {
        auto* view = new QListView(client);
        view->setModel(document_.listModel(number));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setContextMenuPolicy(Qt::PreventContextMenu);
        place(view, left, 1200, 1095, 4740);
        return view;
    };
    c.List5View = makeList(5, 6840);
    c.List1View = makeList(1, 8160);

    c.Label4 = new QLabel(QStringLiteral("Comment"), client);
    place(c.Label4, 120, 6120, 975, 255);
    c.Text1 = new QPlainTextEdit(client);
    QFont commentFont(QStringLiteral("ＭＳ Ｐゴシック"));
    commentFont.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP"),
                             QStringLiteral("Noto Sans JP")});
    commentFont.setPointSize(12);
    c.Text1->setFont(commentFont);
    c.Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on, as in every other box of a form; a tab character would be saved.
    c.Text1->setTabChangesFocus(true);
    place(c.Text1, 120, 6480, 9135, 855);
    return controls_;
}

// The window's limits keep its outer size within the 16-bit fields, but a frame that
// the window manager changes (as when maximizing) is known only a moment after the new
// size: meanwhile the size is held at the largest the fields take, never wrapped to 0.
int MainLayout::outerWidthTwips() const { return std::min(twips(window_.frameGeometry().width()), 32767); }
int MainLayout::outerHeightTwips() const
{
    return std::min(twips(window_.frameGeometry().height() - menuBarHeight_()), 32767);
}

void MainLayout::setSizeLimits()
{
    // The limits are on the outer size; Qt sets them on the inner one.
    const int menu = menuBarHeight_();
    window_.setMaximumSize(kLargestOuterPixels - frame_.width(), kLargestOuterPixels - frame_.height() + menu);
    window_.setMinimumSize(layout::pixels(layout::kMinimumWidth) - frame_.width(),
                           layout::pixels(layout::kMinimumHeight) - frame_.height() + menu);
}

bool MainLayout::followFrame()
{
    // A window manager's frame is known only once the window is shown: from then on the
    // outer size, which the layout and the stored sizes use, includes it.
    const QSize frame = window_.frameGeometry().size() - window_.geometry().size();
    if (frame == frame_ || !window_.isVisible())
        return false;
    frame_ = frame;
    setSizeLimits();
    resize();
    return true;
}

void MainLayout::setOuterSizeTwips(int width, int height)
{
    const QSize frameExtra = window_.frameGeometry().size() - window_.geometry().size();
    window_.resize(layout::pixels(width) - frameExtra.width(),
                   layout::pixels(height) - frameExtra.height() + menuBarHeight_());
    resize();
}

void MainLayout::setCanvasSizeTwips(int width, int height)
{
    toolkit::CanvasView* canvas = controls_.Picture1;
    const QSize before = canvas->size();
    canvas->setOuterSize(layout::pixels(width), layout::pixels(height));
    limitCanvasToWindow();
    // The comment box and its label sit below the canvas, wherever its size comes from;
    // the resize step places them itself once it is done.
    if (canvas->size() != before && !inResize_)
        placeLowerControls();
}

std::optional<layout::CanvasSize> MainLayout::paintedCanvasTwips(std::int16_t fwide2, std::int16_t fheigh2) const
{
    if (fwide2 <= 0 || fheigh2 <= 0)
        return std::nullopt;
    if (window_.isMaximized())
        return layout::paintedCanvas(fwide2, fheigh2);
    const layout::Layout l = layout::compute(fwide2, fheigh2);
    return layout::CanvasSize{l.pictureWidth, l.pictureHeight};
}

void MainLayout::restorePaintedSize(std::int16_t fwide2, std::int16_t fheigh2)
{
    const std::optional<layout::CanvasSize> painted = paintedCanvasTwips(fwide2, fheigh2);
    if (!painted)
        return;
    if (!window_.isMaximized() && (outerWidthTwips() != fwide2 || outerHeightTwips() != fheigh2))
        setOuterSizeTwips(fwide2, fheigh2);
    // The window manager may give the window another size, now or later; the picture is
    // painted at the size its positions belong to all the same.
    setCanvasSizeTwips(painted->width, painted->height);
}

QImage MainLayout::canvasImage() const
{
    const toolkit::CanvasView& canvas = *controls_.Picture1;
    const MeasurementState& st = document_.state();
    QSize size(canvas.ScaleWidth(), canvas.ScaleHeight());
    if (const std::optional<layout::CanvasSize> painted = paintedCanvasTwips(st.fwide2, st.fheigh2))
        size = QSize(layout::pixels(painted->width), layout::pixels(painted->height)) -
               2 * QSize(toolkit::CanvasView::frameWidthPixels(), toolkit::CanvasView::frameWidthPixels());
    return canvas.image().pixels().copy(QRect(QPoint(0, 0), size.expandedTo(QSize(1, 1))));
}

void MainLayout::placeLists(int W, int H)
{
    const layout::Layout l = layout::compute(W, H);
    const int top = layout::pixels(layout::kListTop - layout::kToolbarHeight);
    controls_.List1View->setGeometry(layout::pixels(l.list1Left), top, layout::pixels(l.list1Width),
                                     layout::pixels(l.list1Height));
    controls_.List5View->setGeometry(layout::pixels(l.list5Left), top, layout::pixels(l.list5Width),
                                     layout::pixels(l.list5Height));
}

void MainLayout::placeLowerControls()
{
    const MeasurementState& st = document_.state();
    const MainControls& c = controls_;
    const layout::Layout l = layout::compute(st.fwide, st.fheigh);
    // The comment box and its label follow the canvas as it is now, which a maximized
    // window keeps at the painted size.
    const int pictureHeight = twips(c.Picture1->height());
    const auto y = [](int top) { return layout::pixels(top - layout::kToolbarHeight); };
    c.Label4->move(layout::pixels(l.label4Left), y(pictureHeight + 1300));
    c.Text1->setGeometry(layout::pixels(120), y(pictureHeight + 1550), layout::pixels(l.text1Width),
                         std::max(1, layout::pixels(st.fheigh - pictureHeight - 2300.0)));
    c.Label2->move(layout::pixels(l.label2Left), c.Label2->y());
    c.Label3->move(layout::pixels(l.label3Left), c.Label3->y());
    c.Label1->move(layout::pixels(l.label1Left), c.Label1->y());
    placeStatusLine();
}

void MainLayout::showStatusText(const QString& text)
{
    if (text == statusText_)
        return;
    statusText_ = text;
    placeStatusLine();
}

void MainLayout::placeStatusLine()
{
    // From the canvas's left edge to just left of Label1, in the band between the toolbar
    // and the canvas, above the list captions: no other control moves for it.
    const MainControls& c = controls_;
    const int left = layout::pixels(120);
    const int top = layout::pixels(kStatusLineTop - layout::kToolbarHeight);
    const int right = c.Label1->x() - layout::pixels(120);
    const int bottom = std::min(c.Label2->y(), c.Label3->y());
    c.StatusLine->setGeometry(left, top, std::max(1, right - left), std::max(1, bottom - top));
    // What does not fit is cut with an ellipsis; the tool tip holds the whole line.
    c.StatusLine->setText(
        c.StatusLine->fontMetrics().elidedText(statusText_, Qt::ElideRight, c.StatusLine->contentsRect().width()));
    c.StatusLine->setToolTip(statusText_);
}

void MainLayout::limitCanvasToWindow()
{
    // The room the window's layout gives the canvas now; a canvas painted on a larger
    // screen keeps its size and scrolls within it.
    const layout::Layout l = layout::compute(outerWidthTwips(), outerHeightTwips());
    const int width = layout::pixels(window_.isMaximized() ? std::max(l.pictureWidth, 0) : l.pictureWidth);
    const int height = layout::pixels(l.pictureHeight);
    if (!window_.isVisible() || width <= 0 || height <= 0) {
        controls_.Picture1->setRoom(QSize());
        return;
    }
    controls_.Picture1->setRoom(QSize(width, height));
}

void MainLayout::storeWindowSize()
{
    document_.setWindowSize(numbertext::toIntegerOrZero(outerWidthTwips()),
                            numbertext::toIntegerOrZero(outerHeightTwips()));
}

void MainLayout::resize()
{
    if (inResize_)
        return;
    inResize_ = true;
    const MeasurementState& st = document_.state();
    storeWindowSize();
    if (window_.isMinimized()) {
        inResize_ = false;
        return;
    }
    placeLists(st.fwide, st.fheigh);
    if (window_.isMaximized() && st.fwide2 != 0) {
        const layout::CanvasSize painted = layout::paintedCanvas(st.fwide2, st.fheigh2);
        setCanvasSizeTwips(painted.width, painted.height);
    } else if (!window_.isMaximized()) {
        if (st.fwide < layout::kMinimumWidth || st.fheigh < layout::kMinimumHeight) {
            const QSize frameExtra = window_.frameGeometry().size() - window_.geometry().size();
            if (st.fwide < layout::kMinimumWidth)
                window_.resize(layout::pixels(layout::kMinimumWidth) - frameExtra.width(), window_.height());
            else
                window_.resize(window_.width(),
                               layout::pixels(layout::kMinimumHeight) - frameExtra.height() + menuBarHeight_());
            storeWindowSize();
            placeLists(st.fwide, st.fheigh);
        }
    } else {
        const layout::Layout l = layout::compute(st.fwide, st.fheigh);
        setCanvasSizeTwips(l.pictureWidth, l.pictureHeight);
    }
    storeWindowSize();
    if (!window_.isMaximized()) {
        const layout::Layout l = layout::compute(st.fwide, st.fheigh);
        setCanvasSizeTwips(l.pictureWidth, l.pictureHeight);
    }
    placeLowerControls();
    inResize_ = false;
}
