#pragma once
// The request fixture's window context (manual clock, fake native core, scripted transport) with
// the kit's fonts registered before anything paints, and grabs into the build folder.
#include "RestSupport/RestFixture.h"
#include "Tallik/Style/AssetStore.h"
#include "TestSupport/TestPaths.h"

#include <QDir>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace UiSupport {

class UiFixture : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        // Making the window's asset store registers the fonts (once per process).
        EXPECT_TRUE(Tallik::Style::AssetStore::of(ctx()).fontsRegistered());
    }

public:
    // Paints w on white, as the pages that hold it do.
    static void onWhite(QWidget& w)
    {
        w.setAutoFillBackground(true);
        QPalette pal = w.palette();
        pal.setColor(QPalette::Window, Qt::white);
        w.setPalette(pal);
    }
    // Writes w's grab to <build>/grabs/<name>.png and returns the path.
    static QString grab(QWidget& w, const QString& name)
    {
        const QString dir = QString(TK_BINARY_DIR) + "/grabs";
        QDir().mkpath(dir);
        const QString path = dir + '/' + name + ".png";
        EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
        return path;
    }
    // Writes w rendered at device pixel ratio 2 over fill to <build>/grabs/<name>@2x.png.
    static void grab2x(QWidget& w, const QString& name, QColor fill = Qt::transparent)
    {
        QPixmap pm(w.size() * 2);
        pm.setDevicePixelRatio(2);
        pm.fill(fill);
        w.render(&pm);
        const QString dir = QString(TK_BINARY_DIR) + "/grabs";
        QDir().mkpath(dir);
        EXPECT_TRUE(pm.save(dir + '/' + name + "@2x.png")) << name.toStdString();
    }
};

} // namespace UiSupport
