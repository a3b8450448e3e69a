<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>qd::app::prefsguard</name>
    <message>
        <source>Preferências devolvidas: %1</source>
        <translation>Preferencias restauradas: %1</translation>
    </message>
    <message>
        <source>outras</source>
        <translation>otras</translation>
    </message>
    <message>
        <source>Ao abrir, as preferências estavam vazias (atualização ou troca de lugar). Voltaram as da cópia guardada neste computador, sem senhas.</source>
        <translation>Al abrir, las preferencias estaban vacías (actualización o cambio de ubicación). Se restauraron las de la copia guardada en este equipo, sin contraseñas.</translation>
    </message>
    <message>
        <source>O laudo automático do Sovra vale só para exames que chegarem a partir de agora.</source>
        <translation>El informe automático de Sovra solo se aplica a los exámenes que lleguen a partir de ahora.</translation>
    </message>
    <message>
        <source>Clique para fechar este aviso.</source>
        <translation>Haga clic para cerrar este aviso.</translation>
    </message>
</context>
</TS>
