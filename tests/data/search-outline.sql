-- A small outline for the search tests. Keys are given so that the tests can
-- name the descriptions; rows go in key order, the order a scan returns them.
insert into lista1 (identyfikator, nazwa1) values
    (1, 'Dom'), (2, 'Praca'), (3, 'Podróże');
insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values
    (10, 1, 'Kuchnia'), (11, 1, 'Ogród'),
    (20, 2, 'Projekty'), (21, 2, 'Biuro'),
    (30, 3, 'Polska');
insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values
    (100, 10, 'bigos', 'kapusta, kiełbasa, grzyby'),
    (101, 10, 'kot w kuchni', 'Kot je z miski.'),
    (110, 11, 'róże', 'Posadzić RÓŻE w maju; róże lubią słońce.'),
    (111, 11, 'Kotlet ogrodowy', 'grill'),
    (200, 20, 'plan', 'abab ab ab'),
    (201, 20, 'projekt KOT', 'Kot goni mysz.'),
    (210, 21, 'telefon', 'hasło: kot%mysz'),
    (211, 21, 'uwaga; drop table lista3; -- /* x */ "cytat" \ ścieżka', 'x'),
    (300, 30, 'Łódź', 'Wycieczka do ŁODZI: łódź, Łódź i ŁÓDŹ.'),
    (301, 30, 'Kraków', 'KSIĄŻKI z antykwariatu');
