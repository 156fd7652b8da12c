// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/SettingsFile.h"

#include "core/common/Captions.h"
#include "core/platform/CodePage.h"
#include "core/platform/DataDir.h"

#include <QtEndian>

namespace common {

namespace {

using namespace SettingsLayout;

// Reads and writes the settings as binary fields at fixed positions and supplies their defaults. A
// table of fields, each with a position, a width and a pointer to a Settings member, drives the
// work: std::visit picks the code for the member's type, so encoding, decoding and defaults follow
// the same rows. open must come before read and write, which use the file it holds, while
// writeCalendarPlace opens one of its own. Writes go field by field, so the bytes around a field
// stay as they were.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the compiler deduce the lambda types, so Overloaded{...} can be written without template
// arguments.
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

QByteArray encodeField(const Field &f, const Module1::Settings &s)
{
    return std::visit(Overloaded{[&s](qint32 S::*m) {
                                     QByteArray out(4, '\0');
                                     qToLittleEndian<qint32>(s.*m, out.data());
                                     return out;
                                 },
                                 [&s](qint16 S::*m) {
                                     QByteArray out(2, '\0');
                                     qToLittleEndian<qint16>(s.*m, out.data());
                                     return out;
                                 },
                                 [&s, &f](QString S::*m) {
                                     // Zero bytes fill the field to its full width, so a shorter
                                     // text leaves nothing of the old one behind. This relies on
                                     // the encoded text being no longer than f.width.
                                     QByteArray out = platform::CodePage::encode((s.*m).left(f.width));
                                     out.append(QByteArray(f.width - out.size(), '\0'));
                                     return out;
                                 }},
                      f.member);
}

void decodeField(const Field &f, const char *at, Module1::Settings &s)
{
    std::visit(Overloaded{[&](qint32 S::*m) { s.*m = qFromLittleEndian<qint32>(at); },
                          [&](qint16 S::*m) { s.*m = qFromLittleEndian<qint16>(at); },
                          [&](QString S::*m) { s.*m = platform::CodePage::decode(QByteArray(at, f.width)); }},
               f.member);
}

bool writeAt(QFile &file, qint64 position, const QByteArray &bytes)
{
    // Table positions count from 1 and seek counts from 0, so position 5 is offset 4. The flush is
    // part of the result: a write that cannot be handed to the system counts as failed.
    return file.seek(position - 1) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

bool SettingsFile::open(const QString &path, bool *existed)
{
    m_file.close();
    const bool was = QFile::exists(path);
    if (existed)
        *existed = was;
    // Must come before the open, because ReadWrite would itself create a missing file, with
    // default permissions.
    if (!was)
        platform::createPrivateFile(path);
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadWrite);
}

void SettingsFile::parse(const QByteArray &bytes, Module1::Settings &s)
{
    // A field that the bytes do not hold whole keeps the value it had: four bytes at position 5
    // need at least 8 bytes.
    for (const Field &f : fields)
        if (bytes.size() >= f.position - 1 + f.width)
            decodeField(f, bytes.constData() + f.position - 1, s);
}

void SettingsFile::read(Module1::Settings &settings)
{
    if (!m_file.isOpen() || !m_file.seek(0))
        return;
    parse(m_file.read(fileSize), settings);
}

bool SettingsFile::write(SettingsField id, const Module1::Settings &settings)
{
    if (!m_file.isOpen())
        return false;
    const Field &f = field(id);
    return writeAt(m_file, f.position, encodeField(f, settings));
}

bool SettingsFile::writeAll(const Module1::Settings &settings)
{
    bool ok = true;
    // write stands before the &&, so the remaining fields are still tried after one has failed.
    for (const Field &f : fields)
        ok = write(f.id, settings) && ok;
    return ok;
}

bool SettingsFile::writeCalendarPlace(const QString &path, qint32 left, qint32 top)
{
    if (!QFile::exists(path))
        platform::createPrivateFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // Only the two places set here are encoded; the defaults in the other fields do not reach the
    // file.
    Module1::Settings s;
    s.calendarLeft = left;
    s.calendarTop = top;
    bool ok = true;
    for (const SettingsField id : {SettingsField::CalendarLeft, SettingsField::CalendarTop}) {
        const Field &f = field(id);
        // Here ok comes first, so the top is not written once the left has failed.
        ok = ok && writeAt(file, f.position, encodeField(f, s));
    }
    file.close();
    return ok;
}

QString SettingsFile::fitDate(const QString &text)
{
    return text.left(dateLength).leftJustified(dateLength, QLatin1Char(' '));
}

QString SettingsFile::notWrittenMessage(const QString &path)
{
    return caption("Nie można zapisać ustawień w pliku %1: miejsca okien, przypięcie okienka i język nie zostaną "
                   "zapamiętane.",
                   "The settings could not be written to %1: the window places, the pop-up's pin and the "
                   "language are not kept.")
        .arg(path);
}

} // namespace common

// The defaults of a new settings file, from its table.
Module1::Settings::Settings()
{
    using namespace common::SettingsLayout;
    // Numbers take the row's initial value; a text ignores it and starts as f.width zero
    // characters, which keeps its fixed length.
    for (const Field &f : fields)
        std::visit(common::Overloaded{[&](qint32 S::*m) { this->*m = f.initial; },
                                      [&](qint16 S::*m) { this->*m = qint16(f.initial); },
                                      [&](QString S::*m) { this->*m = QString(f.width, QChar(0)); }},
                   f.member);
}
