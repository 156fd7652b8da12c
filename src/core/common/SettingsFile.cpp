#include "core/common/SettingsFile.h"

#include "core/platform/CodePage.h"
#include "core/platform/DataDir.h"

#include <QtEndian>

namespace common {

namespace {

using namespace SettingsLayout;

struct FieldPlace {
    qint64 position;
    int width;
};

FieldPlace placeOf(SettingsField field)
{
    switch (field) {
    case SettingsField::MainLeft: return {mainLeft, 4};
    case SettingsField::MainTop: return {mainTop, 4};
    case SettingsField::CalendarLeft: return {calendarLeft, 4};
    case SettingsField::CalendarTop: return {calendarTop, 4};
    case SettingsField::LastRunDate: return {lastRunDate, dateLength};
    case SettingsField::PopupOnTop: return {popupOnTop, 2};
    case SettingsField::PopupLeft: return {popupLeft, 4};
    case SettingsField::PopupTop: return {popupTop, 4};
    case SettingsField::Language: return {language, 2};
    }
    return {0, 0};
}

QByteArray encodeField(SettingsField field, const Module1::Settings &s)
{
    QByteArray out;
    auto put32 = [&out](qint32 v) {
        out.resize(4);
        qToLittleEndian<qint32>(v, out.data());
    };
    auto put16 = [&out](qint16 v) {
        out.resize(2);
        qToLittleEndian<qint16>(v, out.data());
    };
    switch (field) {
    case SettingsField::MainLeft: put32(s.mainLeft); break;
    case SettingsField::MainTop: put32(s.mainTop); break;
    case SettingsField::CalendarLeft: put32(s.calendarLeft); break;
    case SettingsField::CalendarTop: put32(s.calendarTop); break;
    case SettingsField::LastRunDate: {
        out = platform::CodePage::encode(s.lastRunDate.left(dateLength));
        out.append(QByteArray(dateLength - out.size(), '\0'));
        break;
    }
    case SettingsField::PopupOnTop: put16(s.popupOnTop); break;
    case SettingsField::PopupLeft: put32(s.popupLeft); break;
    case SettingsField::PopupTop: put32(s.popupTop); break;
    case SettingsField::Language: put16(s.language); break;
    }
    return out;
}

bool writeAt(QFile &file, qint64 position, const QByteArray &bytes)
{
    return file.seek(position - 1) && file.write(bytes) == bytes.size() && file.flush();
}

constexpr SettingsField allFields[] = {
    SettingsField::MainLeft,   SettingsField::MainTop,   SettingsField::CalendarLeft,
    SettingsField::CalendarTop, SettingsField::LastRunDate, SettingsField::PopupOnTop,
    SettingsField::PopupLeft,  SettingsField::PopupTop,  SettingsField::Language,
};

} // namespace

bool SettingsFile::open(const QString &path, bool *existed)
{
    m_file.close();
    const bool was = QFile::exists(path);
    if (existed)
        *existed = was;
    if (!was)
        platform::createPrivateFile(path);
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadWrite);
}

void SettingsFile::parse(const QByteArray &bytes, Module1::Settings &s)
{
    auto has = [&bytes](qint64 position, int width) { return bytes.size() >= position - 1 + width; };
    auto at = [&bytes](qint64 position) { return bytes.constData() + position - 1; };
    auto get32 = [&](qint64 position, qint32 &field) {
        if (has(position, 4))
            field = qFromLittleEndian<qint32>(at(position));
    };
    auto get16 = [&](qint64 position, qint16 &field) {
        if (has(position, 2))
            field = qFromLittleEndian<qint16>(at(position));
    };
    get32(mainLeft, s.mainLeft);
    get32(mainTop, s.mainTop);
    get32(calendarLeft, s.calendarLeft);
    get32(calendarTop, s.calendarTop);
    if (has(lastRunDate, dateLength))
        s.lastRunDate = platform::CodePage::decode(QByteArray(at(lastRunDate), dateLength));
    get16(popupOnTop, s.popupOnTop);
    get32(popupLeft, s.popupLeft);
    get32(popupTop, s.popupTop);
    get16(language, s.language);
}

void SettingsFile::read(Module1::Settings &settings)
{
    if (!m_file.isOpen() || !m_file.seek(0))
        return;
    parse(m_file.read(fileSize), settings);
}

bool SettingsFile::write(SettingsField field, const Module1::Settings &settings)
{
    if (!m_file.isOpen())
        return false;
    return writeAt(m_file, placeOf(field).position, encodeField(field, settings));
}

bool SettingsFile::writeAll(const Module1::Settings &settings)
{
    bool ok = true;
    for (SettingsField f : allFields)
        ok = write(f, settings) && ok;
    return ok;
}

bool SettingsFile::writeCalendarPlace(const QString &path, qint32 left, qint32 top)
{
    if (!QFile::exists(path))
        platform::createPrivateFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    Module1::Settings s;
    s.calendarLeft = left;
    s.calendarTop = top;
    const bool ok = writeAt(file, calendarLeft, encodeField(SettingsField::CalendarLeft, s))
                    && writeAt(file, calendarTop, encodeField(SettingsField::CalendarTop, s));
    file.close();
    return ok;
}

QString SettingsFile::fitDate(const QString &text)
{
    return text.left(dateLength).leftJustified(dateLength, QLatin1Char(' '));
}

} // namespace common
