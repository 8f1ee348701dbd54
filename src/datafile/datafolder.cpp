// The data folder at start-up: where the marker file and the data files live by default.
#include "datafile/datafolder.h"

#include "measurement/markerfile.h"
#include "measurement/measurementdocument.h"
#include "toolkit/apppaths.h"
#include "toolkit/interaction.h"

#include <QDir>
#include <QFileInfo>

namespace datafile {

void prepareDataFolder(MeasurementDocument& document, toolkit::Interaction& ui, const QString& appDir,
                       const QString& userDataDir)
{
    const apppaths::DataFolder data = apppaths::chooseDataFolder(appDir, userDataDir);
    document.setDataFolder(data.path, data.path + QStringLiteral("markerfile"));
    const MeasurementState& st = document.state();
    if (!data.ready) {
        ui.msgBox(QStringLiteral("データフォルダーを作成できませんでした。\n%1\n%2\n"
                                 "測定はできますが、マーカーの記憶とデータの保存先の既定はありません。")
                      .arg(QDir::toNativeSeparators(st.datapath), data.error));
    }
    QString error;
    if (QFileInfo::exists(st.datapath) && !MarkerFile::createIfMissing(st.markerpath, &error)) {
        ui.msgBox(QStringLiteral("マーカーファイルを作成できませんでした。\n%1\n%2")
                      .arg(QDir::toNativeSeparators(st.markerpath), error));
    }
}

}  // namespace datafile
