-- Three descriptions whose names and texts hold "ra" (101, 110, 201),
-- each with neighbours that do not, under two main subjects.
insert into lista1 (identyfikator, nazwa1) values (1, 'Dom'), (2, 'Praca');
insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values
    (10, 1, 'Kuchnia'), (11, 1, 'Ogród'), (20, 2, 'Biuro');
insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values
    (100, 10, 'garnek', 'zupa'),
    (101, 10, 'rabarbar', 'ciasto z rabarbarem'),
    (102, 10, 'miska', 'do mycia'),
    (110, 11, 'trawa', 'kosić trawę'),
    (111, 11, 'róże', 'podlać'),
    (200, 20, 'kartka', 'papier'),
    (201, 20, 'raport', 'raport roczny'),
    (202, 20, 'telefon', 'dzwonić');
