<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>qd::app::prefsguard</name>
    <message>
        <source>Preferências devolvidas: %1</source>
        <translation>Preferences restored: %1</translation>
    </message>
    <message>
        <source>outras</source>
        <translation>others</translation>
    </message>
    <message>
        <source>Ao abrir, as preferências estavam vazias (atualização ou troca de lugar). Voltaram as da cópia guardada neste computador, sem senhas.</source>
        <translation>At start-up the preferences were empty (after an update or a move). They were restored from the copy kept on this computer, without passwords.</translation>
    </message>
    <message>
        <source>O laudo automático do Sovra vale só para exames que chegarem a partir de agora.</source>
        <translation>Sovra automatic reporting applies only to exams that arrive from now on.</translation>
    </message>
    <message>
        <source>Clique para fechar este aviso.</source>
        <translation>Click to close this notice.</translation>
    </message>
</context>
</TS>
