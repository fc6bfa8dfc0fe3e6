// tallik_assets_build: makes the UI module's asset folder from assets/icons.map and the npm
// packages of assets/node_modules (their versions checked against package-lock.json).
// Usage: tallik_assets_build <assets source dir> <out dir> <stamp file>
// Output: img/<name> per table line, img/flags/<iso>.svg (and unknown.svg), fonts/*.ttf, licenses/*.txt. Files
// are rewritten only when their content changes; files no line makes any more are removed.
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

// Every check in this tool ends in this one type: helpers throw it through fail, build adds the
// table line to its text, and main prints it and returns 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returning is what lets drawing close with a call to this instead of a return value.
[[noreturn]] void fail(const QString& text)
{
    throw Failure(text.toStdString());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail("cannot read " + path);
    return f.readAll();
}

class Output {
public:
    explicit Output(QString root) : m_root(std::move(root)) {}

    void write(const QString& rel, const QByteArray& data)
    {
        const QString path = m_root + "/" + rel;
        // The path is noted before the comparison below, because a file left as it was must also
        // count as made, or prune would delete it. Both this and prune use absolute paths, so the
        // two spellings match.
        m_made.insert(QFileInfo(path).absoluteFilePath());
        QFile old(path);
        // Returning here leaves the modification time alone, so whatever depends on an unchanged
        // picture is not rebuilt.
        if (old.open(QIODevice::ReadOnly) && old.readAll() == data) return;
        old.close();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
            fail("cannot write " + path);
    }

    // Removes what this run did not make.
    void prune()
    {
        QDirIterator it(m_root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QFileInfo(it.next()).absoluteFilePath();
            if (!m_made.contains(path)) QFile::remove(path);
        }
    }

private:
    QString m_root;
    QSet<QString> m_made;
};

// Every package of the lock must be installed in node_modules at the locked version.
void checkModules(const QString& src)
{
    const QString modules = src + "/node_modules";
    const auto lock = QJsonDocument::fromJson(readFile(src + "/package-lock.json")).object();
    const auto packages = lock.value("packages").toObject();
    for (auto it = packages.begin(); it != packages.end(); ++it) {
        // Only installed packages carry this prefix; the project's own entry in the lock does not
        // and is skipped.
        if (!it.key().startsWith("node_modules/")) continue;
        const QString want = it.value().toObject().value("version").toString();
        QFile f(src + "/" + it.key() + "/package.json");
        // This stays in the message when the package has no readable package.json, which reads as
        // "holds nothing of" that package.
        QString got = "nothing";
        if (f.open(QIODevice::ReadOnly))
            got = QJsonDocument::fromJson(f.readAll()).object().value("version").toString();
        // The prefix cut off in the message is 13 characters long, so "node_modules/flag-icons" is
        // reported as "flag-icons".
        if (got != want)
            fail(QString("%1 holds %2 of %3, the lock pins %4: run bash scripts/setup.sh")
                     .arg(modules, got, it.key().mid(13), want));
    }
}

// Accepts exactly six hex digits after the #, so colour names and short forms fail. Upper case
// makes #ff00aa and #FF00AA give the same bytes in the output.
QString colourOf(const QString& text)
{
    if (!QRegularExpression("^#[0-9A-Fa-f]{6}$").match(text).hasMatch()) fail("not a colour: " + text);
    return text.toUpper();
}

// A package icon as a group: the drawing attributes of its <svg> element, then its body.
struct Glyph {
    QString attributes;
    QString body;
};

// Reads one package icon and takes it apart so that group can place it inside another picture. A
// non-empty stroke replaces the icon's own stroke-width; an icon whose <svg> element has no such
// attribute is not changed by it.
Glyph glyph(const QString& src, const QString& icon, const QString& colour, const QString& stroke = {})
{
    // The name becomes part of a path below. The pattern allows one slash and no dots, so it
    // cannot lead out of the two icon folders.
    if (!QRegularExpression("^(outline|filled)/[a-z0-9-]+$").match(icon).hasMatch()) fail("not an icon: " + icon);
    QString svg = QString::fromUtf8(readFile(src + "/node_modules/@tabler/icons/icons/" + icon + ".svg"));
    // Done on the whole text before it is split, so the colour reaches both the attributes of the
    // <svg> element and the shapes in its body.
    svg.replace("currentColor", colour);
    const auto m =
        QRegularExpression("<svg([^>]*)>(.*)</svg>", QRegularExpression::DotMatchesEverythingOption).match(svg);
    if (!m.hasMatch()) fail("no <svg> element in " + icon);
    Glyph g;
    static const QRegularExpression attr("([a-z-]+)=\"([^\"]*)\"");
    for (auto it = attr.globalMatch(m.captured(1)); it.hasNext();) {
        const auto a = it.next();
        const QString name = a.captured(1);
        // Only the painting attributes move to the group. Size and viewBox are dropped, since
        // svgOf gives the finished picture its own.
        if (name == "fill" || name.startsWith("stroke")) {
            const QString value = name == "stroke-width" && !stroke.isEmpty() ? stroke : a.captured(2);
            // The leading space matters: group puts this text directly after the closing quote of
            // its transform.
            g.attributes += QString(" %1=\"%2\"").arg(name, value);
        }
    }
    g.body = m.captured(2).trimmed();
    return g;
}

// Wraps a glyph so that its own 24 x 24 square starts at x, y and is scaled from there. The
// attributes and body go in with a single arg call, so a percent sign followed by a digit in one
// of them is not taken for a placeholder.
QString group(const Glyph& g, double x, double y, double scale)
{
    return QString("  <g transform=\"translate(%1 %2) scale(%3)\"%4>\n    %5\n  </g>\n")
        .arg(x)
        .arg(y)
        .arg(scale)
        .arg(g.attributes, g.body);
}

// The drawing's units equal its pixels at natural size. The content is filled in last, so that no
// later arg call can replace anything inside it.
QString svgOf(int w, int h, const QString& content)
{
    return QString(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n%3</svg>\n")
        .arg(w)
        .arg(h)
        .arg(content);
}

// The SVG text of one table line's drawing (the words after the name and size).
QByteArray drawing(const QString& src, const QStringList& w)
{
    const QString kind = w.value(0);
    if (kind == "icon" && (w.size() == 3 || w.size() == 4)) {
        QString stroke;
        if (w.size() == 4) {
            if (!w[3].startsWith("stroke=")) fail("unknown option " + w[3]);
            // Skips the 7 characters of "stroke=", so "stroke=1.5" gives "1.5". With nothing after
            // the sign the icon keeps its own width.
            stroke = w[3].mid(7);
        }
        const Glyph g = glyph(src, w[1], colourOf(w[2]), stroke);
        return svgOf(24, 24, group(g, 0, 0, 1)).toUtf8();
    }
    if (kind == "badge" && w.size() == 5) {
        const Glyph g = glyph(src, w[1], colourOf(w[2]));
        const QString ground = colourOf(w[3]);
        const QString shape = w[4];
        // Circle and square both centre the icon at 0.6 of its size: 24 * 0.6 = 14.4, which leaves
        // (24 - 14.4) / 2 = 4.8 on each side.
        if (shape == "circle")
            return svgOf(24, 24,
                         QString("  <circle cx=\"12\" cy=\"12\" r=\"12\" fill=\"%1\"/>\n").arg(ground) +
                             group(g, 4.8, 4.8, 0.6))
                .toUtf8();
        if (shape == "square")
            return svgOf(24, 24,
                         QString("  <rect width=\"24\" height=\"24\" rx=\"5\" fill=\"%1\"/>\n").arg(ground) +
                             group(g, 4.8, 4.8, 0.6))
                .toUtf8();
        if (shape == "scene") {
            const QString ink = colourOf(w[2]);
            QString s = QString("  <circle cx=\"20\" cy=\"16\" r=\"14\" fill=\"%1\"/>\n").arg(ground);
            s += QString("  <circle cx=\"5\" cy=\"7\" r=\"2\" fill=\"%1\" fill-opacity=\"0.35\"/>\n").arg(ink);
            s += QString("  <circle cx=\"35\" cy=\"26\" r=\"1.6\" fill=\"%1\" fill-opacity=\"0.5\"/>\n").arg(ink);
            s += QString("  <circle cx=\"34\" cy=\"5\" r=\"1\" fill=\"%1\" fill-opacity=\"0.6\"/>\n").arg(ink);
            s +=
                QString(
                    "  <rect x=\"8\" y=\"29.5\" width=\"24\" height=\"1\" rx=\"0.5\" fill=\"%1\" fill-opacity=\"0.25\"/>\n")
                    .arg(ink);
            // The icon is 24 * 0.75 = 18 wide, so from 11, 7 its middle falls on 20, 16, the
            // centre of the large circle.
            return svgOf(40, 32, s + group(g, 11, 7, 0.75)).toUtf8();
        }
        fail("unknown badge shape " + shape);
    }
    // The kind plus pairs of icon and colour always make an odd count. Five words give 5 / 2 = 2
    // cells, at y 0 and 24, in a picture 24 x 48.
    if (kind == "strip" && w.size() >= 3 && w.size() % 2 == 1) {
        QString s;
        const int cells = int(w.size() / 2);
        for (int i = 0; i < cells; ++i) s += group(glyph(src, w[1 + 2 * i], colourOf(w[2 + 2 * i])), 0, 24.0 * i, 1);
        return svgOf(24, 24 * cells, s).toUtf8();
    }
    if (kind == "art" && w.size() == 2) {
        // Art is passed on byte for byte, with no colour applied. The pattern has no slash, so the
        // file must lie directly in the art folder.
        if (!QRegularExpression("^[a-z0-9-]+\\.svg$").match(w[1]).hasMatch()) fail("not an art file: " + w[1]);
        return readFile(src + "/art/" + w[1]);
    }
    fail("cannot read the drawing \"" + w.join(' ') + "\"");
}

QByteArray raster(const QByteArray& svg, const QString& name, const QString& size)
{
    const auto m = QRegularExpression("^([0-9]+)x([0-9]+)$").match(size);
    if (!m.hasMatch()) fail(name + ": a raster picture takes <width>x<height>, not " + size);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) fail(name + ": its drawing is not valid SVG");
    const bool jpeg = name.endsWith(".jpg");
    QImage image(m.captured(1).toInt(), m.captured(2).toInt(), QImage::Format_ARGB32_Premultiplied);
    // JPEG has no transparency, so its uncovered parts need a ground; PNG keeps them clear.
    image.fill(jpeg ? Qt::white : Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory rather than to a file, so that Output can compare the bytes with
    // those on disk. The quality is 90 for JPEG and the encoder's default for PNG.
    if (!image.save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? 90 : -1)) fail(name + ": cannot encode");
    return out;
}

void build(const QString& src, Output& out)
{
    const QByteArray table = readFile(src + "/icons.map");
    QTextStream in(table);
    QSet<QString> names;
    // Lower-case names with at most one folder before them; the ending chosen here also selects
    // the output format.
    static const QRegularExpression nameForm("^([a-z0-9_-]+/)?[a-z0-9_-]+\\.(svg|png|jpg)$");
    // The count goes up for blank and comment lines too, so the number in a message is the one an
    // editor shows.
    for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine().trimmed();
        if (text.isEmpty() || text.startsWith('#')) continue;
        QStringList w = text.split(QRegularExpression("\\s+"));
        const QString name = w.takeFirst();
        try {
            // The flags folder is kept for the package's files written further down, which a table
            // line could otherwise collide with.
            if (!nameForm.match(name).hasMatch() || name.startsWith("flags/")) fail("not a picture name");
            if (names.contains(name)) fail("named twice");
            names.insert(name);
            // An SVG line has its drawing right after the name. A raster line puts the size
            // between them, as in "a.png 48x48 icon outline/phone #3740F2".
            if (name.endsWith(".svg")) {
                out.write("img/" + name, drawing(src, w));
            } else {
                const QString size = w.value(0);
                w.removeFirst();
                out.write("img/" + name, raster(drawing(src, w), name, size));
            }
        } catch (const Failure& e) {
            fail(QString("icons.map line %1 (%2): %3").arg(line).arg(name, e.what()));
        }
    }

    const QString flags = src + "/node_modules/flag-icons/flags/1x1";
    const QStringList flagFiles = QDir(flags).entryList({"*.svg"}, QDir::Files);
    // A missing folder also lists as empty, so this catches both cases before prune could clear
    // away the earlier flags.
    if (flagFiles.isEmpty()) fail("no flags in " + flags);
    for (const QString& f : flagFiles) out.write("img/flags/" + f, readFile(flags + "/" + f));
    // The flag of a number without a country.
    out.write("img/flags/unknown.svg", readFile(flags + "/xx.svg"));

    for (const char* face : {"Regular", "Semibold", "Bold"}) {
        const QString file = QString("SourceSansPro-%1.ttf").arg(face);
        out.write("fonts/" + file, readFile(src + "/node_modules/source-sans-pro/TTF/" + file));
    }
    // The licences go through write like the pictures, or prune would remove them.
    out.write("licenses/source-sans-pro.txt", readFile(src + "/node_modules/source-sans-pro/LICENSE.md"));
    out.write("licenses/tabler-icons.txt", readFile(src + "/node_modules/@tabler/icons/LICENSE"));
    out.write("licenses/flag-icons.txt", readFile(src + "/node_modules/flag-icons/LICENSE"));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tallik_assets_build <assets source dir> <out dir> <stamp file>\n");
        return 2;
    }
    // Drawings hold no text, so no GUI application (or display) is needed.
    QCoreApplication app(argc, argv);
    const QString src = QString::fromLocal8Bit(argv[1]);
    Output out(QString::fromLocal8Bit(argv[2]));
    try {
        // The order counts. A version mismatch stops the run before any output is touched, and a
        // failure in build skips prune, so files of lines not yet reached are not deleted. The
        // stamp comes last, so a failed step leaves it as it was.
        checkModules(src);
        build(src, out);
        out.prune();
        QFile stamp(QString::fromLocal8Bit(argv[3]));
        if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail("cannot write the stamp");
    } catch (const Failure& e) {
        std::fprintf(stderr, "UI assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
