-- Three main subjects with keys that leave gaps. "Dom" has two secondary
-- subjects of three descriptions each; "Praca" has one secondary subject
-- without descriptions; "Pusty" has no secondary subjects.
insert into lista1 (identyfikator, nazwa1) values (3, 'Dom'), (7, 'Praca'), (12, 'Pusty');
insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values
    (5, 3, 'Kuchnia'), (9, 3, 'Ogród'), (20, 7, 'Projekty'), (22, 7, 'Bez opisów');
insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values
    (2, 5, 'Przepisy', 'Zupa' || char(13, 10) || 'barszcz czerwony'),
    (4, 5, 'Zakupy', 'mleko, chleb'),
    (8, 5, 'Sprzęt', 'garnek' || char(13, 10) || char(13, 10) || 'patelnia'),
    (30, 9, 'Róże', 'podlać'),
    (31, 9, 'Tulipany', 'wykopać cebulki'),
    (35, 9, 'Trawa', ''),
    (40, 20, 'Plan', 'Q1' || char(13, 10) || 'Q2'),
    (41, 20, 'Budżet', 'dużo');
