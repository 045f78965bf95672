/*
 * Produces a screenshot of a diary program's main window, built from real Qt widgets filled with
 * fixed sample data. The way in is previewPicture: it has diaryWindow assemble the menus, the tool
 * bar and the panels, shows the window, opens its File menu, and paints both into an image inside
 * a frame made by drawFrame. The panel builders return widgets without a parent, and the layouts
 * that receive them pass ownership up, so deleting the window frees the whole tree. Nothing here
 * connects an action or a field to a handler, so the window only has to look right, not work.
 */
#include "Drawings.h"
#include "Writers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolBar>

namespace assets {
namespace {

// Tool bar glyphs, 16 x 16, drawn here like everything else.
enum class Glyph { New, Open, Save, Print, Bird, Scale, Food, Clock, Chart, Help };

// Paints one glyph on a transparent pixmap with a painter shared by all cases. Most coordinates
// end in .5 because a pen one unit wide centred there fills exactly one row or column of pixels;
// on whole numbers antialiasing would smear the line over two.
QIcon glyph(Glyph g)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(60, 60, 70), 1.0);
    p.setPen(outline);
    switch (g) {
    case Glyph::New:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}}));
        p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
        p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
        break;
    case Glyph::Open:
        p.setBrush(QColor(236, 196, 96));
        p.drawPolygon(QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {7.5, 5.5}, {13.5, 5.5}, {13.5, 13.5}, {1.5, 13.5}}));
        p.setBrush(QColor(250, 220, 130));
        p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
        break;
    case Glyph::Save:
        p.setBrush(QColor(70, 100, 170));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case Glyph::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case Glyph::Bird: {
        QPainter& q = p;
        // The factor 0.5 maps a drawing 32 units wide onto the 16 pixels of the pixmap. It stays
        // set on the shared painter, which does no harm because nothing else is drawn in this
        // case.
        q.scale(0.5, 0.5);
        drawHawkSilhouette(q);
        break;
    }
    case Glyph::Scale:
        p.setBrush(QColor(190, 190, 200));
        p.drawRoundedRect(QRectF(1.5, 8.5, 13, 6), 1.5, 1.5);
        p.setBrush(QColor(120, 170, 90));
        p.drawEllipse(QRectF(4.5, 2.5, 7, 7));
        p.drawLine(QPointF(8, 6), QPointF(10, 4));
        break;
    case Glyph::Food:
        p.setBrush(QColor(196, 80, 70));
        p.drawEllipse(QRectF(2.5, 4.5, 11, 8));
        p.setBrush(QColor(240, 230, 210));
        p.drawEllipse(QRectF(10.5, 6.5, 4, 4));
        break;
    case Glyph::Clock:
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        break;
    case Glyph::Chart:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        // A thicker blue pen replaces the outline pen, so the curve stands out from the frame
        // drawn just before it.
        p.setPen(QPen(QColor(40, 110, 190), 1.5));
        p.drawPolyline(QPolygonF({{3, 11}, {6, 7}, {9, 9}, {13, 4}}));
        break;
    case Glyph::Help:
        p.setBrush(QColor(70, 120, 200));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::white);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        // The size is set in pixels, not points, so the question mark fits the 13-pixel disc
        // whatever the screen's resolution.
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    // Painting has to finish before the pixmap is handed to the icon, since a pixmap should not be
    // copied while a painter is active on it.
    p.end();
    return QIcon(pm);
}

// The bird's weight over the last three weeks against its flying weight.
class WeightChart : public QWidget {
public:
    using QWidget::QWidget;
    // The layout takes this as the preferred size; weightAndFood caps the height at 60, so the
    // chart cannot grow much beyond these 56 pixels.
    QSize sizeHint() const override { return {200, 56}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moved in by half a pixel on each side so that the one-pixel border lies on whole pixels
        // and its right and bottom edges are not cut off.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(palette().color(QPalette::Mid));
        p.setBrush(Qt::white);
        p.drawRect(r);
        // One value a day, oldest first, 21 in all. The last one, 1105, is also the value of the
        // "Weight today" box in weightAndFood, so the two should be changed together.
        const int grams[] = {1142, 1138, 1131, 1126, 1120, 1118, 1112, 1108, 1110, 1102, 1098,
                             1094, 1096, 1090, 1086, 1088, 1084, 1081, 1083, 1080, 1105};
        const int n = int(std::size(grams));
        // Turns a day's index and a weight into a point, leaving a margin of 6 pixels. The
        // vertical scale runs from 1070 g at the bottom to 1150 g at the top, and a weight outside
        // that range would leave the plot area. At the preferred size of 200 x 56, r is 199 x 55,
        // so a day is 187 / 20 = 9.35 pixels wide and 1080 g lies 10 * 43 / 80, about 5.4 pixels,
        // above the lower margin.
        auto at = [&](int i, int g) {
            return QPointF(r.left() + 6 + i * (r.width() - 12) / (n - 1),
                           r.bottom() - 6 - (g - 1070) * (r.height() - 12) / 80.0);
        };
        p.setPen(QPen(QColor(190, 60, 50), 1, Qt::DashLine));
        // The dashed line marks 1080 g, the "Flying weight" that weightAndFood shows. It is drawn
        // before the curve so that the curve stays on top.
        p.drawLine(at(0, 1080), at(n - 1, 1080));
        QPolygonF line;
        for (int i = 0; i < n; ++i)
            line << at(i, grams[i]);
        p.setPen(QPen(QColor(40, 110, 190), 1.6));
        p.drawPolyline(line);
        p.setBrush(QColor(40, 110, 190));
        // The brush is set only after the polyline is drawn; the dots take it as their fill and
        // keep the curve's pen as their outline.
        for (const QPointF& pt : line)
            p.drawEllipse(pt, 1.8, 1.8);
    }
};

// The bird's photograph in her record: a painted head-and-shoulders portrait in
// front of a blurred hedge, with a little grain as a camera gives it.
QPixmap birdPhoto(QSize size)
{
    // The pixels start out uninitialised, so the gradient fill below must cover the whole
    // rectangle before anything else is painted.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(150, 184, 214));
    sky.setColorAt(0.55, QColor(196, 212, 200));
    sky.setColorAt(1, QColor(96, 126, 70));
    p.fillRect(image.rect(), sky);
    // A fixed seed makes the number sequence the same on every run. The hedge, the speckles, the
    // feather strokes and the grain all draw from this one generator in turn, so adding or
    // removing a draw changes everything that comes after it.
    QRandomGenerator random(1405);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
        // Multiplying by 1.0 picks the floating-point overload of bounded, which gives fractional
        // positions instead of whole pixels.
        const qreal x = random.bounded(size.width() * 1.0);
        // Blob centres begin at 45% of the height and reach up to 105%. For a height of 116 that
        // is 52.2 to 121.8, so some fall past the lower edge and are clipped, which keeps the
        // hedge dense right down to the bottom.
        const qreal y = size.height() * 0.45 + random.bounded(size.height() * 0.6);
        p.setBrush(QColor(40 + random.bounded(60), 80 + random.bounded(70), 30 + random.bounded(40), 110));
        p.drawEllipse(QPointF(x, y), 3 + random.bounded(7.0), 2 + random.bounded(5.0));
    }
    // From here on the bird is drawn in units of 96 x 112, whatever the size in pixels. For the
    // 100 x 116 photo the factors are about 1.04 and 1.04, so she is hardly distorted. The hedge
    // above is placed in real pixels and must stay before this line.
    p.scale(size.width() / 96.0, size.height() / 112.0);
    // Shoulders and breast.
    QPainterPath body;
    // The path starts and ends at y = 112, the bottom of the unit space, so the body is cut by the
    // picture's edge and shows no lower outline.
    body.moveTo(18, 112);
    body.cubicTo(16, 84, 30, 66, 46, 60);
    body.cubicTo(64, 56, 82, 70, 90, 112);
    body.closeSubpath();
    QLinearGradient brown(20, 60, 90, 112);
    brown.setColorAt(0, QColor(150, 96, 52));
    brown.setColorAt(1, QColor(84, 52, 28));
    p.setBrush(brown);
    p.drawPath(body);
    QPainterPath breast;
    breast.moveTo(30, 112);
    breast.cubicTo(28, 90, 36, 72, 46, 66);
    breast.cubicTo(52, 80, 54, 96, 52, 112);
    breast.closeSubpath();
    p.setBrush(QColor(236, 222, 196));
    p.drawPath(breast);
    p.setBrush(QColor(110, 70, 36));
    for (int i = 0; i < 26; ++i)
        p.drawEllipse(QPointF(34 + random.bounded(18.0), 80 + random.bounded(30.0)), 1.4, 2.4);
    // Head in profile, facing left.
    p.setBrush(QColor(138, 88, 46));
    // Drawn after the body, whose top reaches about y = 60, so that the head, which ends at y =
    // 66, covers the join. The beak and the eye follow in turn, each lying over what was painted
    // before it.
    p.drawEllipse(QRectF(28, 28, 40, 38));
    p.setBrush(QColor(232, 214, 186));
    p.drawEllipse(QRectF(30, 46, 18, 16));
    QPainterPath beak;
    beak.moveTo(32, 40);
    beak.cubicTo(24, 38, 18, 44, 20, 52);
    beak.cubicTo(22, 50, 26, 48, 32, 49);
    beak.closeSubpath();
    p.setBrush(QColor(48, 48, 56));
    p.drawPath(beak);
    p.setBrush(QColor(240, 200, 60));
    // This patch lies over the point where the beak begins, at x = 32, and hides the seam between
    // beak and head.
    p.drawEllipse(QRectF(29, 38, 6, 5));
    p.setBrush(QColor(60, 30, 16));
    p.drawEllipse(QRectF(38, 36, 7, 7));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(40, 37.5, 2, 2));
    // Feather edges on the back of the head and the mantle.
    p.setPen(QPen(QColor(196, 150, 104), 0.8));
    // Start points fall within x 50 to 86 and y 40 to 106, to the right of the face. The strokes
    // all have the same slant, so they read as rows of feathers rather than as noise.
    for (int i = 0; i < 40; ++i) {
        const QPointF at(50 + random.bounded(36.0), 40 + random.bounded(66.0));
        p.drawLine(at, at + QPointF(3, 1.5));
    }
    // The painter must be finished before the pixels are changed directly through scanLine.
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Grain between -12 and +12, since bounded(25) gives 0 to 24. The same amount goes to
            // red, green and blue, so a pixel gets lighter or darker but keeps its tint. The
            // clamping stops a bright channel such as 250 + 12 from running past 255 into its
            // neighbour.
            const int n = random.bounded(25) - 12;
            line[x] = qRgb(qBound(0, qRed(line[x]) + n, 255), qBound(0, qGreen(line[x]) + n, 255),
                           qBound(0, qBlue(line[x]) + n, 255));
        }
    }
    return QPixmap::fromImage(image);
}

QWidget* permanentRecord()
{
    auto* box = new QGroupBox(QStringLiteral("Permanent Record"));
    auto* row = new QHBoxLayout(box);
    auto* form = new QFormLayout;
    // The form has stretch 1 and the photo column none, so extra width goes to the text fields.
    row->addLayout(form, 1);
    auto* photo = new QLabel;
    photo->setFrameShape(QFrame::Box);
    photo->setPixmap(birdPhoto({100, 116}));
    photo->setToolTip(QStringLiteral("Sorrel, autumn 2023"));
    auto* side = new QVBoxLayout;
    side->addWidget(photo);
    auto* change = new QPushButton(QStringLiteral("Change Photo..."));
    side->addWidget(change);
    // The stretch takes up the spare height below the button, keeping the photo and the button
    // together at the top.
    side->addStretch();
    row->addLayout(side);
    form->addRow(QStringLiteral("Name:"), new QLineEdit(QStringLiteral("Sorrel")));
    auto* species = new QComboBox;
    species->addItems({QStringLiteral("Red-Tailed Hawk"), QStringLiteral("Goshawk"), QStringLiteral("Harris Hawk")});
    form->addRow(QStringLiteral("Species:"), species);
    auto* sex = new QComboBox;
    sex->addItems({QStringLiteral("Female"), QStringLiteral("Male")});
    form->addRow(QStringLiteral("Sex:"), sex);
    auto* hatched = new QDateEdit(QDate(2019, 5, 14));
    hatched->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    form->addRow(QStringLiteral("Hatched:"), hatched);
    form->addRow(QStringLiteral("Ring number:"), new QLineEdit(QStringLiteral("TC 19 R 4471")));
    form->addRow(QStringLiteral("Bred by:"), new QLineEdit(QStringLiteral("Hollins Mews, Ashby")));
    auto* origin = new QComboBox;
    origin->addItems({QStringLiteral("Captive bred")});
    form->addRow(QStringLiteral("Origin:"), origin);
    return box;
}

QWidget* weightAndFood()
{
    // The doubled ampersand shows as a single one; on its own it would mark a shortcut letter in
    // the group box title.
    auto* box = new QGroupBox(QStringLiteral("Weight && Food"));
    auto* grid = new QGridLayout(box);
    // Makes a spin box with the gram suffix for the three weights in this panel. The range has to
    // be set before the value, because a spin box starts with a maximum of 99 and would cut 1105
    // down to that.
    auto grams = [](int value) {
        auto* s = new QSpinBox;
        s->setRange(0, 3000);
        s->setValue(value);
        s->setSuffix(QStringLiteral(" g"));
        return s;
    };
    grid->addWidget(new QLabel(QStringLiteral("Weight today:")), 0, 0);
    grid->addWidget(grams(1105), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Flying weight:")), 0, 2);
    grid->addWidget(grams(1080), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Food fed:")), 1, 0);
    auto* food = new QComboBox;
    food->addItems({QStringLiteral("Quail"), QStringLiteral("Chicks"), QStringLiteral("Rabbit")});
    grid->addWidget(food, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Amount:")), 1, 2);
    grid->addWidget(grams(85), 1, 3);
    auto* casting = new QCheckBox(QStringLiteral("Casting given"));
    casting->setChecked(true);
    grid->addWidget(casting, 2, 0, 1, 2);
    auto* weighed = new QTimeEdit(QTime(8, 15));
    weighed->setDisplayFormat(QStringLiteral("HH:mm"));
    grid->addWidget(new QLabel(QStringLiteral("Weighed at:")), 2, 2);
    grid->addWidget(weighed, 2, 3);
    auto* chart = new WeightChart;
    chart->setMaximumHeight(60);
    grid->addWidget(chart, 3, 0, 1, 4);
    return box;
}

QWidget* flyingPlan()
{
    auto* box = new QGroupBox(QStringLiteral("Time to Fly"));
    auto* grid = new QGridLayout(box);
    auto* fly = new QTimeEdit(QTime(15, 30));
    fly->setDisplayFormat(QStringLiteral("HH:mm"));
    grid->addWidget(new QLabel(QStringLiteral("Fly at:")), 0, 0);
    grid->addWidget(fly, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ground:")), 0, 2);
    grid->addWidget(new QLineEdit(QStringLiteral("Long Meadow")), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Weather:")), 1, 0);
    auto* weather = new QComboBox;
    weather->addItems({QStringLiteral("Dry, light wind")});
    grid->addWidget(weather, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Quarry:")), 1, 2);
    auto* quarry = new QComboBox;
    quarry->addItems({QStringLiteral("Rabbit"), QStringLiteral("Pheasant"), QStringLiteral("Squirrel")});
    grid->addWidget(quarry, 1, 3);
    // Fixed text worked out by hand from the "Fly at" time: from 16:40 to midnight is 7 h 20 min,
    // and 15 h 30 min more makes 22 h 50 min. A new flying time above needs a new text here.
    auto* hours = new QLabel(QStringLiteral("Last fed 16:40 yesterday, 22 h 50 min before flying.\nSunset 18:02."));
    grid->addWidget(hours, 2, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget* diary()
{
    auto* tabs = new QTabWidget;
    auto* notes = new QTextEdit;
    // Rich text gives bold dates and paragraphs without any formatting code. The first tab added
    // is the one shown, so these notes appear in the picture and the empty Hunting Log stays
    // behind its tab.
    notes->setHtml(
        QStringLiteral("<p><b>10 March.</b> 1,110 g. Manned her in town for an hour, calm on the fist among the "
                       "traffic. Day-old chicks, 60 g, no casting.</p>"
                       "<p><b>11 March.</b> 1,102 g at 08:20. Creance to 80 yards, came straight in every time; "
                       "next time free. Quail, 75 g.</p>"
                       "<p><b>12 March.</b> 1,098 g at 08:15. Flew her at Long Meadow in a light south-westerly; "
                       "three slips at rabbit, the second taken under the hawthorn hedge. Came back to the fist "
                       "at once. Fed up on the rabbit's foreleg, 85 g.</p>"
                       "<p><b>13 March.</b> 1,094 g. Rain until noon, so weathered her in the mews and "
                       "flew her to the lure in the field: twenty stoops, keen and sharp. Quail, 70 g, "
                       "casting given.</p>"
                       "<p><b>14 March.</b> 1,105 g, a little high after yesterday's quail. Plan to fly at "
                       "15:30 on the hedgerows if the wind drops. Check the new leash and swivel; "
                       "the left jess is wearing at the eyelet and wants replacing before the weekend.</p>"
                       "<p><b>15 March.</b> 1,088 g. Wind dropped at three. </p>"));
    tabs->addTab(notes, QStringLiteral("Diary Notes"));
    tabs->addTab(new QTextEdit, QStringLiteral("Hunting Log"));
    return tabs;
}

QMainWindow* diaryWindow()
{
    auto* window = new QMainWindow;
    window->setWindowTitle(QStringLiteral("Eyaslog"));

    // previewPicture depends on this menu being the first in the bar and on Save being its third
    // entry; it finds both by position.
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(glyph(Glyph::New), QStringLiteral("&New Bird..."), QKeySequence(QStringLiteral("Ctrl+N")));
    file->addAction(glyph(Glyph::Open), QStringLiteral("&Open Bird..."), QKeySequence(QStringLiteral("Ctrl+O")));
    file->addAction(glyph(Glyph::Save), QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")))
        ->setStatusTip(QStringLiteral("Save Sorrel's record, weights and diary"));
    file->addAction(QStringLiteral("Save &As..."));
    file->addSeparator();
    file->addAction(QStringLiteral("&Import Weights..."));
    file->addAction(QStringLiteral("&Export Diary..."));
    file->addSeparator();
    file->addAction(glyph(Glyph::Print), QStringLiteral("&Print Record..."), QKeySequence(QStringLiteral("Ctrl+P")));
    file->addAction(QStringLiteral("Print &Diary..."));
    file->addSeparator();
    file->addAction(QStringLiteral("&1 Sorrel.eyas"));
    file->addAction(QStringLiteral("&2 Juno.eyas"));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"));
    // previewPicture opens only File, so the other menus need no more than a title and a single
    // entry.
    for (const char* name : {"&Edit", "&Bird", "&Records", "&Reports", "&Tools", "&Help"})
        window->menuBar()->addMenu(QString::fromLatin1(name))->addAction(QStringLiteral("..."));

    QToolBar* bar = window->addToolBar(QStringLiteral("Main"));
    // The same size as the pixmaps made by glyph, so the icons are shown pixel for pixel and not
    // rescaled.
    bar->setIconSize({16, 16});
    bar->setMovable(false);
    bar->addAction(glyph(Glyph::New), QStringLiteral("New"));
    bar->addAction(glyph(Glyph::Open), QStringLiteral("Open"));
    bar->addAction(glyph(Glyph::Save), QStringLiteral("Save"));
    bar->addAction(glyph(Glyph::Print), QStringLiteral("Print"));
    bar->addSeparator();
    bar->addAction(glyph(Glyph::Bird), QStringLiteral("Bird"));
    bar->addAction(glyph(Glyph::Scale), QStringLiteral("Weigh"));
    bar->addAction(glyph(Glyph::Food), QStringLiteral("Feed"));
    bar->addAction(glyph(Glyph::Clock), QStringLiteral("Plan"));
    bar->addAction(glyph(Glyph::Chart), QStringLiteral("Chart"));
    bar->addSeparator();
    bar->addAction(glyph(Glyph::Help), QStringLiteral("Help"));

    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    // The record fills the left column over two rows, beside the weight and flying panels stacked
    // on the right. The diary spans both columns below and, having the only row stretch, takes
    // whatever height is left.
    grid->addWidget(permanentRecord(), 0, 0, 2, 1);
    grid->addWidget(weightAndFood(), 0, 1);
    grid->addWidget(flyingPlan(), 1, 1);
    grid->addWidget(diary(), 2, 0, 1, 2);
    grid->setRowStretch(2, 1);
    window->setCentralWidget(central);
    // The age is fixed text that has to agree with the "Hatched" date in permanentRecord and the
    // March entries in the diary.
    window->statusBar()->showMessage(QStringLiteral("Sorrel, Red-Tailed Hawk: 3 years 10 months. Diary saved."));
    return window;
}

// A plain title bar and frame around the client area, as a screenshot shows them.
void drawFrame(QPainter& p, const QRect& outer, int titleHeight, const QString& title)
{
    // Fills the whole outer rectangle first. The window and the title bar later cover all but a
    // thin edge, and that edge is what shows as the border.
    p.fillRect(outer, QColor(58, 84, 132));
    QLinearGradient bar(outer.topLeft(), QPoint(outer.left(), outer.top() + titleHeight));
    bar.setColorAt(0, QColor(84, 118, 178));
    bar.setColorAt(1, QColor(52, 78, 128));
    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), titleHeight), bar);
    p.drawImage(QPoint(outer.left() + 5, outer.top() + 4), renderDrawing(drawHawkSilhouette, 16));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text starts to the right of the 16-pixel icon and its width is reduced by 100, which
    // keeps it clear of the boxes: for a width of 675 it ends at 601, while the leftmost box
    // begins at 612.5.
    p.drawText(QRect(outer.left() + 26, outer.top(), outer.width() - 100, titleHeight), Qt::AlignVCenter, title);
    // Minimise, maximise and close boxes.
    p.setRenderHint(QPainter::Antialiasing);
    // Counts from the right, 20 pixels a step: 0 is close, in red, 1 is maximise and 2 is
    // minimise.
    for (int i = 0; i < 3; ++i) {
        const QRectF box(outer.right() - 21.5 - i * 20, outer.top() + 4.5, 16, 15);
        p.setPen(QColor(34, 50, 86));
        p.setBrush(i == 0 ? QColor(196, 72, 60) : QColor(92, 124, 184));
        p.drawRoundedRect(box, 2, 2);
        p.setPen(QPen(Qt::white, 1.5));
        const QPointF c = box.center();
        if (i == 0) {
            p.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
            p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
        } else if (i == 1) {
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(c + QPointF(-4, -3.5), QSizeF(8, 7)));
        } else {
            p.drawLine(c + QPointF(-4, 3.5), c + QPointF(4, 3.5));
        }
    }
    // Turned off again because the caller goes on painting with the same painter.
    p.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

// Returns the picture at 675 x 628 pixels times `scale`, so a scale of 2 gives 1350 x 1256. Needs
// a running QApplication, because it shows real widgets and processes their events.
QImage previewPicture(int scale)
{
    const QSize size(675, 628);
    const int border = 3;
    const int title = 24;
    QMainWindow* window = diaryWindow();
    window->setWindowTitle(QStringLiteral("Eyaslog - Sorrel"));
    window->move(40, 40);
    // The client area is what remains inside the frame: 675 - 6 = 669 wide and 628 - 27 = 601
    // high, with no border under the title bar counted twice.
    window->resize(size.width() - 2 * border, size.height() - title - border);
    window->show();
    // Lets the show and layout events run, so the widgets have their final places before the menu
    // is opened.
    QApplication::processEvents();

    // Open the File menu as a click on it would, with the pointer resting on Save.
    QMenuBar* bar = window->menuBar();
    QMenu* file = bar->actions().first()->menu();
    bar->setActiveAction(file->menuAction());
    QApplication::processEvents();
    // Index 2 is Save, after New and Open. An entry put in before it would move the highlight.
    file->setActiveAction(file->actions().at(2));
    QApplication::processEvents();
    if (!file->isVisible())
        throw Failure("the File menu did not open");

    QImage shot(size * scale, QImage::Format_RGB32);
    // With this ratio the painter keeps working in the 675 x 628 coordinates at every scale, so
    // drawFrame and the offsets below need no scaling of their own.
    shot.setDevicePixelRatio(scale);
    QPainter p(&shot);
    drawFrame(p, QRect(QPoint(0, 0), size), title, QStringLiteral("Eyaslog - Sorrel (Red-Tailed Hawk)"));
    const QPoint client(border, title);
    // The menu is a window of its own with a position on the screen. Subtracting the window's
    // position gives its place in the client area: a menu at (40, 62) over a window at (40, 40)
    // lands at (3, 24) + (0, 22) = (3, 46).
    const QPoint menu = client + file->pos() - window->geometry().topLeft();
    if (scale == 1) {
        p.drawPixmap(client, window->grab());
        p.drawPixmap(menu, file->grab());
    } else {
        // Drawn again at the larger scale rather than enlarged from the grab.
        window->render(&p, client);
        file->render(&p, menu);
    }
    p.end();
    // Set back to 1 so that callers see an ordinary image whose size is its count of pixels.
    shot.setDevicePixelRatio(1);

    file->hide();
    // The menu belongs to the window's menu bar and goes with it, so `file` must not be used after
    // this.
    delete window;
    return shot;
}

} // namespace assets
