-- Keys past 32 bits: 4294967297 is 2^32 + 1, which cut to 32 bits names
-- the entry keyed 1 at each level.
insert into lista1 (identyfikator, nazwa1) values (1, 'Mały'), (4294967297, 'Duży');
insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values
    (1, 1, 'mały podtemat'), (4294967297, 1, 'duży podtemat'), (2, 4294967297, 'pod dużym');
insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values
    (1, 1, 'mały opis', 'a'), (4294967297, 1, 'duży opis', 'b'),
    (2, 4294967297, 'opis pod dużym', 'c'), (3, 2, 'opis pod pod dużym', 'd');
