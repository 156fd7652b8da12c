-- One entry at every level.
insert into lista1 (identyfikator, nazwa1) values (5, 'Jedyny');
insert into lista2 (identyfikator, identyfikatorlisty1, nazwa2) values (6, 5, 'Jedyny podtemat');
insert into lista3 (identyfikator, identyfikatorlisty2, nazwa3, tekst) values (9, 6, 'Jedyny opis', 'stary tekst');
