-- Five entries at every level: the main subjects A to E, the secondary
-- subjects A1 to A5 of A, the descriptions a1 to a5 of A1. Every other
-- subject has one child.
insert into lista1 (identyfikator, nazwa1) values (2, 'A'), (4, 'B'), (6, 'C'), (8, 'D'), (10, 'E');
insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values
    (11, 2, 'A1'), (13, 2, 'A2'), (15, 2, 'A3'), (17, 2, 'A4'), (19, 2, 'A5'),
    (21, 4, 'B1'), (23, 6, 'C1'), (25, 8, 'D1'), (27, 10, 'E1');
insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values
    (31, 11, 'a1', 'tekst a1'), (33, 11, 'a2', 'tekst a2'), (35, 11, 'a3', 'tekst a3'),
    (37, 11, 'a4', 'tekst a4'), (39, 11, 'a5', 'tekst a5'),
    (41, 13, 'a21', ''), (43, 15, 'a31', ''), (45, 17, 'a41', ''), (47, 19, 'a51', ''),
    (51, 21, 'b1', ''), (53, 23, 'c1', ''), (55, 25, 'd1', ''), (57, 27, 'e1', '');
