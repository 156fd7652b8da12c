-- A notebook as the release before the trash wrote it: the three outline
-- tables, their indexes, the stamp and layout 1.
begin;
create table lista1 (
    identyfikator integer primary key autoincrement,
    nazwa1 text not null default ''
);
create table lista2 (
    identyfikator integer primary key autoincrement,
    identyfikatorlisty1 integer not null default 0,
    nazwa2 text not null default ''
);
create table lista3 (
    identyfikator integer primary key autoincrement,
    identyfikatorlisty2 integer not null default 0,
    nazwa3 text not null default '',
    tekst longtext not null default ''
);
create index lista2_identyfikatorlisty1 on lista2 (identyfikatorlisty1, identyfikator, nazwa2);
create index lista3_identyfikatorlisty2 on lista3 (identyfikatorlisty2, identyfikator, nazwa3);
insert into lista1 values (1, 'Dom'), (2, 'Praca');
insert into lista2 values (1, 1, 'Ogród'), (2, 2, 'Spotkania');
insert into lista3 values (1, 1, 'Róże', 'podlać w środę' || char(13, 10) || 'nawóz'),
                          (2, 2, 'Poniedziałek', ''),
                          (3, 2, 'Wtorek', cast(x'7761bf6e61' as text));
pragma application_id = 2003138668;
pragma user_version = 1;
commit;
