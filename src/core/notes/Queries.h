// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The query texts of the outline. Keys are appended as decimal digits.
namespace notes::Query {
inline const QString mainSubjects = QStringLiteral("select * from lista1 order by identyfikator");
inline const QString secondaryOf = QStringLiteral("select * from lista2 where  lista2.identyfikatorlisty1=");
inline const QString descriptionsOf = QStringLiteral("select * from lista3 where  lista3.identyfikatorlisty2=");
// The same rows; the delete of a secondary subject uses this spelling.
inline const QString descriptionsOfOneBlank = QStringLiteral("select * from lista3 where lista3.identyfikatorlisty2=");
inline const QString secondaryJoined =
    QStringLiteral("select * from lista2, lista1 where lista2.IdentyfikatorListy1=lista1.identyfikator and "
                   "lista2.identyfikatorlisty1=");
inline const QString descriptionsJoined =
    QStringLiteral("select * from lista3, lista2 where lista3.IdentyfikatorListy2=lista2.identyfikator and "
                   "lista3.identyfikatorlisty2=");
inline const QString mainById = QStringLiteral("select * from lista1 where lista1.Identyfikator=");
inline const QString secondaryById = QStringLiteral("select * from lista2 where lista2.Identyfikator=");
inline const QString descriptionById = QStringLiteral("select * from lista3 where lista3.Identyfikator=");

inline QString withKey(const QString &query, qint64 key)
{
    return query + QString::number(key);
}
} // namespace notes::Query

// The columns of each table: their positions in a "select *" row (the same
// in a joined query, which names the table first), a part of the file
// format; and, under their own names, the columns new rows are written by,
// spelled as the program has always written them.
namespace notes::MainColumn {
constexpr int key = 0;
constexpr int name = 1;
inline const QString nazwa1 = QStringLiteral("nazwa1");
} // namespace notes::MainColumn

namespace notes::SecondaryColumn {
constexpr int key = 0;
constexpr int mainKey = 1;
constexpr int name = 2;
inline const QString IdentyfikatorListy1 = QStringLiteral("IdentyfikatorListy1");
inline const QString nazwa2 = QStringLiteral("nazwa2");
} // namespace notes::SecondaryColumn

namespace notes::DescriptionColumn {
constexpr int key = 0;
constexpr int secondaryKey = 1;
constexpr int name = 2;
constexpr int text = 3;
inline const QString IdentyfikatorListy2 = QStringLiteral("IdentyfikatorListy2");
inline const QString nazwa3 = QStringLiteral("nazwa3");
inline const QString Tekst = QStringLiteral("Tekst");
} // namespace notes::DescriptionColumn
