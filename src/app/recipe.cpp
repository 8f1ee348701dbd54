// Recipes: the settings of a measurement in a small text file.
#include "app/recipe.h"

#include "calibration/models.h"
#include "measurement/measurementstate.h"
#include "measurement/quantitytext.h"
#include "toolkit/numbertext.h"

#include <QFile>

#include <set>

namespace recipe {

namespace {

// text() and parse() share these names, so a saved recipe can be read back. Changing one makes
// parse() refuse files saved earlier.
const QString kLadder = QStringLiteral("ladder");
const QString kLadderLanes = QStringLiteral("ladder-lanes");
const QString kModel = QStringLiteral("model");
const QString kQuantity = QStringLiteral("quantity");

}  // namespace

// Empty settings are left out because parse() refuses a key without a value. With only the model
// set, the result is the comment line and "model = southern".
QString text(const Recipe& recipe)
{
    QString result = QStringLiteral("# MOBI-RUN recipe: the settings mobirun --analyze --recipe applies to every picture\n");
    const std::pair<QString, QString> lines[] = {
        {kLadder, recipe.ladder}, {kLadderLanes, recipe.ladderLanes}, {kModel, recipe.model}, {kQuantity, recipe.quantity}};
    for (const auto& [key, value] : lines)
        if (!value.isEmpty())
            result += key + QStringLiteral(" = ") + value + QLatin1Char('\n');
    return result;
}

// Stops at the first bad line and returns nothing of the lines before it. If a key comes twice,
// the later value holds. Values are not checked here, only that they are not empty.
std::optional<Recipe> parse(const QString& text, QString* why)
{
    Recipe recipe;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of a Windows line end.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first "=" divides the line: "quantity = method=gaussians;load=1" gives the
        // value "method=gaussians;load=1".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Without an "=", left(-1) returns the whole line, so a bare "model" is still known as a
        // setting and reported as having no value.
        const QString key = line.left(equals).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        QString* slot = key == kLadder        ? &recipe.ladder
                        : key == kLadderLanes ? &recipe.ladderLanes
                        : key == kModel       ? &recipe.model
                        : key == kQuantity    ? &recipe.quantity
                                              : nullptr;
        if (!slot || equals < 0 || value.isEmpty()) {
            // Line numbers start at 1 and count blank and comment lines too, as an editor does.
            if (why)
                *why = slot ? QStringLiteral("line %1: \"%2\" has no value").arg(i + 1).arg(key)
                            : QStringLiteral("line %1: \"%2\" is no setting of a recipe (ladder, ladder-lanes, model, "
                                             "quantity)")
                                  .arg(i + 1)
                                  .arg(line);
            return std::nullopt;
        }
        *slot = value;
    }
    return recipe;
}

std::optional<Recipe> read(const QString& path, QString* why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), why);
}

Recipe ofMeasurement(const MeasurementState& state, const gellanes::Lanes& lanes, const QString& chosenLadder)
{
    Recipe recipe;
    // Quantity text that does not parse counts as none: the chosen ladder is used and the quantity
    // setting stays empty.
    const std::optional<quantitytext::Settings> quantity =
        state.quantity ? quantitytext::parse(*state.quantity) : std::nullopt;
    recipe.ladder = quantity && quantity->ladder ? quantity->ladder->name : chosenLadder;
    // The set sorts the numbers and drops repeats: markers in lanes 12, 1 and 1 give "1,12".
    std::set<int> numbers;
    for (int i = 0; i < state.List5.ListCount(); ++i) {
        // The lists run in parallel: entry i of List7 and List6 is the x and y of marker i in
        // List5. A marker without both numbers is skipped.
        const std::optional<double> x = numbertext::toDouble(state.List7.List(i));
        const std::optional<double> y = numbertext::toDouble(state.List6.List(i));
        if (!x || !y)
            continue;
        // laneAt gives an index, which number() turns into the lane's number. A marker outside the
        // lanes adds nothing.
        if (const std::optional<int> lane = lanes.laneAt(*x, *y))
            numbers.insert(lanes.number(*lane));
    }
    QStringList lanesText;
    for (const int number : numbers)
        lanesText << QString::number(number);
    recipe.ladderLanes = lanesText.join(QLatin1Char(','));
    recipe.model = calibration::modelKey(static_cast<calibration::Model>(state.model));
    if (quantity) {
        QStringList items{QStringLiteral("method=") + quantity->method};
        // The load is written only if set. Fifteen digits keep 0.1 as "0.1", where seventeen would
        // give 0.10000000000000001.
        if (quantity->load)
            items << QStringLiteral("load=") + QString::number(*quantity->load, 'g', 15);
        recipe.quantity = items.join(QLatin1Char(';'));
    }
    return recipe;
}

}  // namespace recipe
