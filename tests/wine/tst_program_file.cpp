// The program file as Windows reads it before the program runs: the icon Explorer, the
// Start menu and the taskbar draw at every size, the manifest and the version.

#include <QDir>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include <windows.h>

// After windows.h, which they need.
#include <shlobj.h>

namespace {

// The build's own program, by its path on the build machine (drive Z: under Wine).
std::wstring programPath()
{
    // The macro is joined to the drive letter at compile time, so a path such as /build/x.exe
    // becomes Z:/build/x.exe and then, with native separators, Z:\build\x.exe.
    return QDir::toNativeSeparators(QStringLiteral("Z:" JESSAMAR_PROGRAM)).toStdWString();
}

// Maps the program as data only, so none of its code runs and its imports are not resolved. The
// instance owns the handle and frees it once, so use it in place rather than copying it.
struct Module {
    HMODULE handle = ::LoadLibraryExW(programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ~Module()
    {
        if (handle)
            ::FreeLibrary(handle);
    }
    // Returns a copy of the bytes, which therefore stay valid after the module is freed; an absent
    // resource gives an empty array.
    QByteArray resource(const wchar_t* type, int id) const
    {
        HRSRC found = ::FindResourceW(handle, MAKEINTRESOURCEW(id), type);
        if (!found)
            return {};
        const void* data = ::LockResource(::LoadResource(handle, found));
        return QByteArray(static_cast<const char*>(data), qsizetype(::SizeofResource(handle, found)));
    }
};

#pragma pack(push, 2)
// Packed to 2 bytes because the entries lie 14 bytes apart in the resource; natural alignment
// would pad the struct to 16 and shift every entry after the first.
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitsPerPixel;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// The drawing of the hawk at `size` pixels, as the Linux package installs it; at 16 the one
// placed pixel by pixel.
QImage drawing(int size)
{
    const QString file =
        size == 16 ? QStringLiteral(JESSAMAR_ASSETS "/jessamar-16.png")
                   : QStringLiteral(JESSAMAR_ASSETS "/hicolor/%1x%1/apps/org.jessamar.Jessamar.png").arg(size);
    return QImage(file).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestProgramFile : public QObject {
    Q_OBJECT
private slots:
    void iconHasEverySize()
    {
        const Module program;
        // With a null handle FindResourceW would search the test's own executable, so loading is
        // checked first.
        QVERIFY(program.handle);
        const QByteArray group = program.resource(RT_GROUP_ICON, 1);
        QVERIFY(group.size() > 6);
        const int count = *reinterpret_cast<const WORD*>(group.constData() + 4);
        // Keeps the reads below inside the array: nine images, for instance, need exactly 6 + 9 *
        // 14 = 132 bytes.
        QCOMPARE(group.size(), 6 + count * qsizetype(sizeof(GroupEntry)));
        QList<int> sizes;
        for (int i = 0; i < count; ++i) {
            GroupEntry entry;
            std::memcpy(&entry, group.constData() + 6 + i * sizeof(GroupEntry), sizeof entry);
            // One byte cannot hold 256, so a width of 0 stands for it.
            const int size = entry.width ? entry.width : 256;
            const QByteArray image = program.resource(RT_ICON, entry.id);
            QCOMPARE(qsizetype(entry.bytes), image.size());
            // These images stay out of the list of sizes, which must name 32 just once.
            if (entry.bitsPerPixel != 32) {
                // The main window's own 256-colour image, beside the 32-bit one.
                QCOMPARE(size, 32);
                QCOMPARE(entry.bitsPerPixel, WORD(8));
                continue;
            }
            sizes << size;
            // Windows reads a PNG at 256 pixels, a bitmap below.
            QCOMPARE(image.startsWith("\x89PNG"), size == 256);
        }
        // The order of the images in the file does not matter, but a missing, extra or repeated
        // size fails.
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<int>{16, 20, 24, 32, 40, 48, 64, 256}));
    }

    // What Windows draws is the drawing at that size, not a smaller image scaled up.
    void windowsDrawsTheDrawingOfEachSize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 256})
            QTest::addRow("%d", size) << size;
    }
    void windowsDrawsTheDrawingOfEachSize()
    {
        QFETCH(int, size);
        HICON icon = nullptr;
        QCOMPARE(::SHDefExtractIconW(programPath().c_str(), 0, 0, &icon, nullptr, MAKELONG(size, 0)), S_OK);
        const QImage drawn = QImage::fromHICON(icon).convertToFormat(QImage::Format_ARGB32);
        ::DestroyIcon(icon);
        const QImage expected = drawing(size);
        QCOMPARE(drawn.size(), QSize(size, size));
        QCOMPARE(expected.size(), QSize(size, size));
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                // Colour only where it shows; Windows may round premultiplied pixels.
                differing += qAbs(qAlpha(a) - qAlpha(b)) > 2
                             || (qAlpha(b) > 16
                                 && (qAbs(qRed(a) - qRed(b)) > 8 || qAbs(qGreen(a) - qGreen(b)) > 8
                                     || qAbs(qBlue(a) - qBlue(b)) > 8));
            }
        QCOMPARE(differing, 0);
    }

    void manifestSaysWhatWindowsAndQtNeed()
    {
        const QByteArray manifest = Module().resource(RT_MANIFEST, 1);
        QVERIFY(!manifest.isEmpty());
        QStringList supported;
        QMap<QString, QString> settings;
        QString level;
        QXmlStreamReader xml(manifest);
        // Malformed XML also ends this loop, so the error check after it tells a broken manifest
        // from a complete one.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The name comes without its namespace prefix, so elements match whichever prefix the
            // manifest uses.
            const QString name = xml.name().toString();
            if (name == QLatin1String("supportedOS"))
                supported << xml.attributes().value(QLatin1String("Id")).toString();
            else if (name == QLatin1String("requestedExecutionLevel"))
                level = xml.attributes().value(QLatin1String("level")).toString();
            else if (name == QLatin1String("dpiAware") || name == QLatin1String("dpiAwareness")
                     || name == QLatin1String("longPathAware"))
                settings[name] = xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Windows 8.1, then 10 and 11, which share one identifier.
        QCOMPARE(supported,
                 (QStringList{"{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}));
        // The program runs with the rights of whoever starts it, without an elevation prompt. A
        // missing element leaves the level empty and fails.
        QCOMPARE(level, QStringLiteral("asInvoker"));
        QCOMPARE(settings.value("dpiAwareness"), QStringLiteral("PerMonitorV2"));
        // Older Windows versions, which do not know dpiAwareness, read this setting instead.
        QCOMPARE(settings.value("dpiAware"), QStringLiteral("true/pm"));
        QCOMPARE(settings.value("longPathAware"), QStringLiteral("true"));
    }

    void versionAsExplorerShowsIt()
    {
        const std::wstring path = programPath();
        DWORD ignored = 0;
        // The size is 0 when the file has no version resource, which leaves the array empty.
        QByteArray data(qsizetype(::GetFileVersionInfoSizeW(path.c_str(), &ignored)), '\0');
        QVERIFY(!data.isEmpty());
        QVERIFY(::GetFileVersionInfoW(path.c_str(), 0, DWORD(data.size()), data.data()));
        // The text found points into data, which must outlive the call; the QString returned is a
        // copy, empty when the name is absent.
        const auto value = [&data](const wchar_t* name) {
            wchar_t* text = nullptr;
            UINT length = 0;
            // The block is named by language and code page in hexadecimal: 0409 is US English,
            // 04B0 is 1200, Unicode. Strings filed under another pair are not found.
            const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
            return ::VerQueryValueW(data.constData(), key.c_str(), reinterpret_cast<void**>(&text), &length)
                       ? QString::fromWCharArray(text)
                       : QString();
        };
        QCOMPARE(value(L"ProductName"), QStringLiteral(JESSAMAR_PRODUCT));
        QCOMPARE(value(L"FileVersion"), QStringLiteral(JESSAMAR_VERSION_TEXT));
        QCOMPARE(value(L"OriginalFilename"), QStringLiteral("jessamar.exe"));
    }
};

// QImage, unlike QPixmap, works without a QGuiApplication, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestProgramFile)
#include "tst_program_file.moc"
