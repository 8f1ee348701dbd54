// Replicate blots combined by group or lane name, with Welch's t-test between groups.
#include "calibration/replicates.h"

#include <boost/math/distributions/students_t.hpp>

#include <QLocale>

#include <cmath>
#include <map>

namespace calibration {

// Groups and bare lane names share one set of keys: a lane without a group named "A" is combined
// with the lanes of group "A".
QString replicateKey(const LoadingLane& lane) { return lane.group.isEmpty() ? lane.name : lane.group; }

std::optional<WelchTest> welchTest(const std::vector<double>& a, const std::vector<double>& b)
{
    // Comes first because sd is dereferenced and n - 1 divides below.
    if (a.size() < 2 || b.size() < 2)
        return std::nullopt;
    const GroupFigures fa = groupFigures({}, a), fb = groupFigures({}, b);
    // The squared standard error of each mean: sd 0.2 over 4 values gives 0.04 / 4 = 0.01.
    const double va = *fa.sd * *fa.sd / double(a.size()), vb = *fb.sd * *fb.sd / double(b.size());
    // Without spread in either sample, t would divide by zero. Spread in one is enough; written as
    // a negation, the test also turns away NaN.
    if (!(va + vb > 0))
        return std::nullopt;
    WelchTest test;
    test.t = (fa.mean - fb.mean) / std::sqrt(va + vb);
    // With va = vb = 0.01 and 4 values each: 0.0004 / (2 * 0.0001 / 3) = 6.
    test.df = (va + vb) * (va + vb) / (va * va / double(a.size() - 1) + vb * vb / double(b.size() - 1));
    const boost::math::students_t distribution(test.df);
    // The complement computes the upper tail directly, which keeps a tiny p that 1 - cdf would
    // round away; doubling it for |t| makes it two-sided.
    test.p = 2 * boost::math::cdf(boost::math::complement(distribution, std::abs(test.t)));
    return test;
}

ReplicateTable combineReplicates(const std::vector<Replicate>& replicates)
{
    ReplicateTable table;
    // The maps sort by key, so first appearance is kept here; it decides which group becomes
    // groups[0], the one tested against.
    std::vector<QString> order;
    std::map<QString, std::vector<double>> sound, all;
    std::map<QString, int> clipped;
    for (const Replicate& replicate : replicates) {
        if (replicate.table.lanes.empty())
            table.notices << QStringLiteral("%1: 対象が選ばれていません。").arg(replicate.file);
        for (const LoadingLane& lane : replicate.table.lanes) {
            const QString key = replicateKey(lane);
            if (key.isEmpty() || !lane.foldChange)
                continue;
            // Must precede the insertion into all, which makes the key known.
            if (!all.count(key))
                order.push_back(key);
            all[key].push_back(*lane.foldChange);
            if (lane.clipped())
                clipped[key] += 1;
            else
                sound[key].push_back(*lane.foldChange);
        }
    }
    for (const QString& key : order) {
        ReplicateGroup group;
        // Clipped lanes only where the group has no other: then counted, and the group doubtful.
        group.values = sound[key].empty() ? all[key] : sound[key];
        group.figures = groupFigures(key, group.values);
        // Fold changes 1.0, 1.2 and a clipped 3.0 give n = 2, clipped 1, not doubtful; if all
        // three were clipped, n = 3, clipped 3, doubtful.
        group.figures.doubtful = sound[key].empty();
        group.clipped = clipped[key];
        table.groups.push_back(group);
    }
    // A positive t means the later group's mean is above the first's. Pairs welchTest declines get
    // no row.
    for (std::size_t g = 1; g < table.groups.size(); ++g)
        if (std::optional<WelchTest> test = welchTest(table.groups[g].values, table.groups[0].values)) {
            test->first = table.groups[g].figures.group;
            test->second = table.groups[0].figures.group;
            table.tests.push_back(*test);
        }
    return table;
}

QStringList replicateTableLines(const ReplicateTable& table)
{
    const QLocale c = QLocale::c();
    // A missing value becomes an empty cell, so the columns stay aligned.
    const auto number = [&](const std::optional<double>& value, int decimals) {
        return value ? c.toString(*value, 'f', decimals) : QString();
    };
    QStringList lines{QStringLiteral("group\tn\tmean\tsd\tcv_percent\tclipped\tdoubtful")};
    for (const ReplicateGroup& group : table.groups)
        lines << QStringList{group.figures.group, QString::number(group.figures.n),
                             number(group.figures.n > 0 ? std::optional(group.figures.mean) : std::nullopt, 3),
                             number(group.figures.sd, 3), number(group.figures.cv, 1), QString::number(group.clipped),
                             group.figures.doubtful ? QStringLiteral("1") : QStringLiteral("0")}
                     .join(QLatin1Char('\t'));
    // Written even when no test follows. In the rows below, a p under 0.00005 reads 0.0000.
    lines << QString() << QStringLiteral("group_a\tgroup_b\tt\tdf\tp");
    for (const WelchTest& test : table.tests)
        lines << QStringList{test.first, test.second, number(test.t, 3), number(test.df, 2), number(test.p, 4)}.join(
            QLatin1Char('\t'));
    return lines;
}

}  // namespace calibration
