<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>DatabasePanel</name>
    <message>
        <source>Nenhuma imagem DICOM encontrada.</source>
        <translation>No se encontraron imágenes DICOM.</translation>
    </message>
    <message>
        <source>Falha ao gravar no banco: %1</source>
        <translation>Error al guardar en la base de datos: %1</translation>
    </message>
    <message>
        <source>Faltou memória para concluir a importação, que foi interrompida. Feche outras séries ou programas e tente de novo.</source>
        <translation>Memoria insuficiente: la importación se interrumpió antes de terminar. Cierre otras series o programas e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>A importação falhou e foi interrompida; nenhum exame foi gravado.</source>
        <translation>La importación falló y se interrumpió; no se guardó ningún examen.</translation>
    </message>
    <message>
        <source>%1 imagem(ns) nova(s) de %2 estudo(s) importada(s) em %3 s</source>
        <translation>%1 imagen(es) nueva(s) de %2 estudio(s) importada(s) en %3 s</translation>
    </message>
    <message>
        <source> (%1 arquivo(s) não puderam ser copiados)</source>
        <translation> (no se pudieron copiar %1 archivo(s))</translation>
    </message>
    <message>
        <source>Importando o exame...</source>
        <translation>Importando el examen...</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>1 hora : %1 → agora</source>
        <translation>1 hora : %1 → ahora</translation>
    </message>
    <message>
        <source>%1 horas : %2 → agora</source>
        <translation>%1 horas : %2 → ahora</translation>
    </message>
    <message>
        <source>%1 horas : %2, %3 → agora</source>
        <translation>%1 horas : %2, %3 → ahora</translation>
    </message>
    <message>
        <source>Hoje : %1</source>
        <translation>Hoy : %1</translation>
    </message>
    <message>
        <source>Ontem : %1</source>
        <translation>Ayer : %1</translation>
    </message>
    <message>
        <source>Últimos 2 dias : %1 e %2</source>
        <translation>Últimos 2 días : %1 y %2</translation>
    </message>
    <message>
        <source>Anteontem : %1</source>
        <translation>Anteayer : %1</translation>
    </message>
    <message>
        <source>Fim de semana atual : %1 e %2</source>
        <translation>Fin de semana actual : %1 y %2</translation>
    </message>
    <message>
        <source>Último fim de semana : %1 e %2</source>
        <translation>Último fin de semana : %1 y %2</translation>
    </message>
    <message>
        <source>Última segunda-feira</source>
        <translation>Lunes pasado</translation>
    </message>
    <message>
        <source>Última terça-feira</source>
        <translation>Martes pasado</translation>
    </message>
    <message>
        <source>Última quarta-feira</source>
        <translation>Miércoles pasado</translation>
    </message>
    <message>
        <source>Última quinta-feira</source>
        <translation>Jueves pasado</translation>
    </message>
    <message>
        <source>Última sexta-feira</source>
        <translation>Viernes pasado</translation>
    </message>
    <message>
        <source>Último sábado</source>
        <translation>Sábado pasado</translation>
    </message>
    <message>
        <source>Último domingo</source>
        <translation>Domingo pasado</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Semana atual : %1 → agora</source>
        <translation>Semana actual : %1 → ahora</translation>
    </message>
    <message>
        <source>Última semana : %1 → %2</source>
        <translation>Última semana : %1 → %2</translation>
    </message>
    <message>
        <source>Últimos 7 dias : %1 → agora</source>
        <translation>Últimos 7 días : %1 → ahora</translation>
    </message>
    <message>
        <source>Últimos 14 dias : %1 → agora</source>
        <translation>Últimos 14 días : %1 → ahora</translation>
    </message>
    <message>
        <source>Um mês : %1 → agora</source>
        <translation>Un mes : %1 → ahora</translation>
    </message>
    <message>
        <source>Mês atual : %1 → agora</source>
        <translation>Mes actual : %1 → ahora</translation>
    </message>
    <message>
        <source>Último mês : %1 → %2</source>
        <translation>Último mes : %1 → %2</translation>
    </message>
    <message>
        <source>Personalizado</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>; as %1 cópia(s) feitas nesta importação foram desfeitas</source>
        <translation>; las %1 copia(s) hechas en esta importación se deshicieron</translation>
    </message>
    <message>
        <source>%1 imagem(ns) sem StudyInstanceUID (o identificador do estudo) ficaram de fora: sem ele o exame não pode ser guardado na lista de estudos.</source>
        <translation>%1 imagen(es) sin StudyInstanceUID (el identificador del estudio) quedaron fuera: sin él el examen no puede guardarse en la lista de estudios.</translation>
    </message>
    <message>
        <source>O caminho não existe: %1.</source>
        <translation>La ruta no existe: %1.</translation>
    </message>
    <message>
        <source>Nenhuma imagem DICOM encontrada: %1 arquivo(s) lido(s) não são imagens DICOM.</source>
        <translation>No se encontraron imágenes DICOM: %1 archivo(s) leído(s) no son imágenes DICOM.</translation>
    </message>
    <message>
        <source>%1 item(ns) da pasta não puderam ser lidos (link em ciclo ou erro de leitura do disco).</source>
        <translation>%1 elemento(s) de la carpeta no se pudieron leer (enlace en ciclo o error de lectura del disco).</translation>
    </message>
    <message>
        <source>%1 link(s) para fora da mídia foram ignorados.</source>
        <translation>%1 enlace(s) hacia fuera del medio se ignoraron.</translation>
    </message>
    <message>
        <source>%1 caminho(s) não existem (%2).</source>
        <translation>%1 ruta(s) no existen (%2).</translation>
    </message>
    <message>
        <source>%1 item(ns) da pasta não puderam ser lidos (link em ciclo ou erro de leitura do disco) e ficaram de fora.</source>
        <translation>%1 elemento(s) de la carpeta no se pudieron leer (enlace en ciclo o error de lectura del disco) y quedaron fuera.</translation>
    </message>
    <message>
        <source>%1 estudo(s) usam o identificador (StudyInstanceUID) de um estudo de outro paciente e foram mantidos separados.</source>
        <translation>%1 estudio(s) usan el identificador (StudyInstanceUID) de un estudio de otro paciente y se mantuvieron separados.</translation>
    </message>
    <message>
        <source>%1 série(s) usam o identificador (SeriesInstanceUID) de uma série de outro estudo ou paciente e foram mantidas separadas.</source>
        <translation>%1 serie(s) usan el identificador (SeriesInstanceUID) de una serie de otro estudio o paciente y se mantuvieron separadas.</translation>
    </message>
    <message>
        <source>%1 imagem(ns) diferentes repetem o mesmo identificador (SOPInstanceUID); todas foram mantidas.</source>
        <translation>%1 imagen(es) distintas repiten el mismo identificador (SOPInstanceUID); se mantuvieron todas.</translation>
    </message>
    <message>
        <source>o banco de estudos não pode ser gravado (arquivo ou pasta só para leitura)</source>
        <translation>la base de estudios no se puede escribir (archivo o carpeta de solo lectura)</translation>
    </message>
    <message>
        <source>o arquivo do banco de estudos não pode ser aberto</source>
        <translation>el archivo de la base de estudios no se puede abrir</translation>
    </message>
    <message>
        <source>não há espaço em disco para o banco de estudos</source>
        <translation>no hay espacio en disco para la base de estudios</translation>
    </message>
    <message>
        <source>erro de gravação no disco do banco de estudos (disco cheio ou com defeito)</source>
        <translation>error de escritura en el disco de la base de estudios (disco lleno o defectuoso)</translation>
    </message>
    <message>
        <source>o arquivo do banco de estudos está danificado</source>
        <translation>el archivo de la base de estudios está dañado</translation>
    </message>
    <message>
        <source>o banco de estudos está ocupado por outra tarefa; tente de novo em instantes</source>
        <translation>la base de estudios está ocupada por otra tarea; inténtelo de nuevo en unos instantes</translation>
    </message>
    <message>
        <source>faltou memória</source>
        <translation>memoria insuficiente</translation>
    </message>
    <message>
        <source>erro do banco de estudos (código %1)</source>
        <translation>error de la base de estudios (código %1)</translation>
    </message>
    <message>
        <source>%1 imagem(ns) têm o identificador (SOPInstanceUID) de imagens diferentes já guardadas e foram guardadas à parte, sem substituir as anteriores.</source>
        <translation>%1 imagen(es) tienen el identificador (SOPInstanceUID) de imágenes diferentes ya guardadas y se guardaron aparte, sin reemplazar las anteriores.</translation>
    </message>
</context>
<context>
    <name>ImageCache</name>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
</context>
<context>
    <name>LearnedCorrections</name>
    <message>
        <source>Perfil local (sem login): vale para quem usar este computador.</source>
        <translation>Perfil local (sin sesión): vale para quien use este equipo.</translation>
    </message>
    <message>
        <source>Só do usuário conectado; outro médico neste computador tem as dele.</source>
        <translation>Solo del usuario conectado; otro médico en este equipo tiene las suyas.</translation>
    </message>
    <message>
        <source>Não foi possível ler as preferências aprendidas. Os arquivos foram preservados.</source>
        <translation>No se pudieron leer las preferencias aprendidas. Los archivos se preservaron.</translation>
    </message>
    <message>
        <source>Falha ao salvar as preferências aprendidas em %1.</source>
        <translation>Error al guardar las preferencias aprendidas en %1.</translation>
    </message>
    <message>
        <source>Não foi possível apagar %1.</source>
        <translation>No se pudo borrar %1.</translation>
    </message>
    <message>
        <source>Arquivo de preferências aprendidas inválido ou de versão não suportada. Os dados salvos foram preservados.</source>
        <translation>Archivo de preferencias aprendidas no válido o de versión no admitida. Los datos guardados se preservaron.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>RIS, exame %1</source>
        <translation>RIS, examen %1</translation>
    </message>
    <message>
        <source>imagem para o laudo</source>
        <translation>imagen para el informe</translation>
    </message>
</context>
<context>
    <name>QMainWindow</name>
    <message>
        <source>Ninguém conectado</source>
        <translation>Nadie conectado</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Sair desta conta neste computador</source>
        <translation>Cerrar la sesión de esta cuenta en este equipo</translation>
    </message>
    <message>
        <source>Sair da conta</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>Sair da sua conta neste computador? O %1 fecha e pede o login na próxima vez.</source>
        <translation>¿Cerrar la sesión de su cuenta en este equipo? %1 se cierra y le pedirá iniciar sesión la próxima vez.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>CÓPIA DE TESTE %1 — Orvane Pro%2</source>
        <translation>COPIA DE PRUEBA %1 — Orvane Pro%2</translation>
    </message>
    <message>
        <source>Faltou memória para concluir a última ação, que foi interrompida. Feche outras séries ou programas e tente de novo.</source>
        <translation>Memoria insuficiente: la última acción se interrumpió antes de terminar. Cierre otras series o programas e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>A última ação falhou e foi interrompida. O exame continua aberto; o erro ficou registrado para a equipe.</source>
        <translation>La última acción falló y se interrumpió. El examen sigue abierto; el error quedó registrado para el equipo.</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>Este computador não oferece OpenGL 3.2, que o %1 usa para desenhar as imagens (encontrado: %2).

Instale ou atualize o driver da placa de vídeo. Pela Área de Trabalho Remota ou em máquina virtual o OpenGL costuma não estar disponível.</source>
        <translation>Este equipo no ofrece OpenGL 3.2, que %1 usa para dibujar las imágenes (encontrado: %2).

Instale o actualice el controlador de la tarjeta gráfica. Por Escritorio remoto o en una máquina virtual OpenGL no suele estar disponible.</translation>
    </message>
    <message>
        <source>O dicionário DICOM não foi encontrado (%1). Sem ele as imagens não podem ser lidas. Reinstale o Orvane Pro a partir do pacote de instalação.</source>
        <translation>No se encontró el diccionario DICOM (%1). Sin él no se pueden leer las imágenes. Reinstale Orvane Pro desde el paquete de instalación.</translation>
    </message>
    <message>
        <source>O %1 fechou inesperadamente na última vez.</source>
        <translation>%1 se cerró inesperadamente la última vez.</translation>
    </message>
    <message>
        <source> Um relatório foi guardado para a equipe da Brennic corrigir.</source>
        <translation> Se guardó un informe para que el equipo de Brennic lo corrija.</translation>
    </message>
    <message>
        <source>Pasta, .zip, DICOMDIR ou arquivos DICOM para abrir</source>
        <translation>Carpeta, .zip, DICOMDIR o archivos DICOM para abrir</translation>
    </message>
    <message>
        <source>Abre a pasta, salva a tela em PNG e sai (testes automatizados).</source>
        <translation>Abre la carpeta, guarda la pantalla en PNG y sale (pruebas automáticas).</translation>
    </message>
    <message>
        <source>Importa a pasta (ou CD) para o banco local ao abrir.</source>
        <translation>Importa la carpeta (o CD) a la base de datos local al abrir.</translation>
    </message>
    <message>
        <source>Abre em 1×2 a série com esta descrição e o seu par &quot;+IA&quot; (ou a de --com), com janela/nível sincronizada. Vazio: a maior série que tem par +IA.</source>
        <translation>Abre en 1×2 la serie con esta descripción y su par &quot;+IA&quot; (o la de --com), con ventana/nivel sincronizados. Vacío: la serie más grande que tiene par +IA.</translation>
    </message>
    <message>
        <source>descrição</source>
        <translation>descripción</translation>
    </message>
    <message>
        <source>Descrição da série da direita em --comparar.</source>
        <translation>Descripción de la serie de la derecha en --comparar.</translation>
    </message>
    <message>
        <source>Desenhando pelo processador (sem placa de vídeo disponível): o 3D fica mais lento.</source>
        <translation>Dibujando con el procesador (sin tarjeta gráfica disponible): el 3D será más lento.</translation>
    </message>
    <message>
        <source>O PACS não respondeu. Confira a rede e tente de novo.</source>
        <translation>El PACS no respondió. Revise la red e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>O PACS recusou o pedido. Confira em Buscar no PACS › Configurar.</source>
        <translation>El PACS rechazó la solicitud. Revise en Buscar en el PACS › Configurar.</translation>
    </message>
    <message>
        <source>Algum PACS não respondeu; a lista pode estar incompleta.</source>
        <translation>Algún PACS no respondió; la lista puede estar incompleta.</translation>
    </message>
    <message>
        <source>Não deu para baixar do PACS. Tente de novo em instantes.</source>
        <translation>No se pudo descargar del PACS. Inténtelo de nuevo en unos instantes.</translation>
    </message>
    <message>
        <source>O PACS não recebeu o envio.</source>
        <translation>El PACS no recibió el envío.</translation>
    </message>
    <message>
        <source>Recebimento do PACS desligado. Confira a porta em Buscar no PACS › Configurar.</source>
        <translation>La recepción del PACS está desactivada. Revise el puerto en Buscar en el PACS › Configurar.</translation>
    </message>
    <message>
        <source>O PACS da clínica não está configurado no RIS. Avise o suporte.</source>
        <translation>El PACS de la clínica no está configurado en el RIS. Avise a soporte.</translation>
    </message>
    <message>
        <source>Não foi possível enviar ao PACS; tente de novo pelo menu Envios pendentes.</source>
        <translation>No se pudo enviar al PACS; inténtelo de nuevo desde el menú Envíos pendientes.</translation>
    </message>
    <message>
        <source>A conexão caiu.</source>
        <translation>Se perdió la conexión.</translation>
    </message>
    <message>
        <source>Não deu para baixar o exame. Abra de novo pelo RIS.</source>
        <translation>No se pudo descargar el examen. Ábralo de nuevo desde el RIS.</translation>
    </message>
    <message>
        <source>O link do RIS veio incompleto. Clique de novo em abrir no RIS.</source>
        <translation>El enlace del RIS llegó incompleto. Haga clic de nuevo en abrir en el RIS.</translation>
    </message>
    <message>
        <source>O RIS não respondeu. Abra o exame de novo pelo RIS em instantes.</source>
        <translation>El RIS no respondió. Vuelva a abrir el examen desde el RIS en unos instantes.</translation>
    </message>
    <message>
        <source>A imagem não chegou ao laudo. Confira a internet e envie de novo.</source>
        <translation>La imagen no llegó al informe. Revise la conexión a internet y envíela de nuevo.</translation>
    </message>
    <message>
        <source>Não deu para baixar o exame anterior. Tente de novo em instantes.</source>
        <translation>No se pudo descargar el examen anterior. Inténtelo de nuevo en unos instantes.</translation>
    </message>
    <message>
        <source>Não deu para procurar atualizações agora. Tente mais tarde.</source>
        <translation>No se pudieron buscar actualizaciones ahora. Inténtelo más tarde.</translation>
    </message>
    <message>
        <source>A atualização não baixou. Confira a internet e tente mais tarde.</source>
        <translation>La actualización no se descargó. Revise la conexión a internet e inténtelo más tarde.</translation>
    </message>
    <message>
        <source>Não deu para abrir o arquivo compactado; pode estar incompleto. Baixe de novo.</source>
        <translation>No se pudo abrir el archivo comprimido; puede estar incompleto. Descárguelo de nuevo.</translation>
    </message>
    <message>
        <source>Sem conexão com o Sovra. Confira a internet e peça de novo.</source>
        <translation>Sin conexión con Sovra. Revise la conexión a internet y vuelva a pedirlo.</translation>
    </message>
    <message>
        <source>O Sovra demorou mais que o normal para responder. Peça de novo em instantes.</source>
        <translation>Sovra tardó más de lo normal en responder. Vuelva a pedirlo en unos instantes.</translation>
    </message>
    <message>
        <source>O Sovra não conseguiu responder agora. Peça de novo em instantes.</source>
        <translation>Sovra no pudo responder ahora. Vuelva a pedirlo en unos instantes.</translation>
    </message>
    <message>
        <source>Sem conexão com o servidor. Confira a internet e entre de novo.</source>
        <translation>Sin conexión con el servidor. Revise la conexión a internet y vuelva a iniciar sesión.</translation>
    </message>
    <message>
        <source>Sem espaço em disco. Libere espaço e tente de novo.</source>
        <translation>Sin espacio en disco. Libere espacio e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Não deu para gravar o arquivo. Escolha outra pasta e tente de novo.</source>
        <translation>No se pudo guardar el archivo. Elija otra carpeta e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Faltou memória. Feche outros exames ou programas e tente de novo.</source>
        <translation>Memoria insuficiente. Cierre otros exámenes o programas e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Não deu para terminar. Tente de novo; se repetir, avise o suporte.</source>
        <translation>No se pudo terminar. Inténtelo de nuevo; si se repite, avise a soporte.</translation>
    </message>
    <message>
        <source>Não deu para gerar o PDF. Feche o arquivo se estiver aberto e tente de novo.</source>
        <translation>No se pudo generar el PDF. Cierre el archivo si está abierto e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 Tentando de novo em instantes.</source>
        <translation>%1 Reintentando en unos instantes.</translation>
    </message>
    <message>
        <source>%1 Tentando de novo em %2.</source>
        <translation>%1 Reintentando en %2.</translation>
    </message>
    <message>
        <source>Código para o suporte: %1</source>
        <translation>Código para soporte: %1</translation>
    </message>
    <message>
        <source>Série sem imagens</source>
        <translation>Serie sin imágenes</translation>
    </message>
    <message>
        <source>Memória insuficiente para abrir esta série (%1 MB). Feche outras séries ou programas e tente de novo.</source>
        <translation>Memoria insuficiente para abrir esta serie (%1 MB). Cierre otras series o programas e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Cancelado</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>Não foi possível decodificar nenhuma imagem da série</source>
        <translation>No se pudo decodificar ninguna imagen de la serie</translation>
    </message>
    <message>
        <source>Não foi possível decodificar %1 de %2 imagens da série; essas fatias aparecem vazias.</source>
        <translation>No se pudieron decodificar %1 de %2 imágenes de la serie; esos cortes aparecen vacíos.</translation>
    </message>
    <message>
        <source>As duas séries não se sobrepõem no paciente: escolha a série pré do mesmo exame e da mesma região.</source>
        <translation>Las dos series no se superponen en el paciente: elija la serie precontraste del mismo examen y de la misma región.</translation>
    </message>
    <message>
        <source>Sem a posição no paciente, a subtração precisa das duas séries com a mesma matriz e o mesmo número de fatias.</source>
        <translation>Sin la posición en el paciente, la sustracción necesita las dos series con la misma matriz y el mismo número de cortes.</translation>
    </message>
    <message>
        <source>Subtração: %1 − %2</source>
        <translation>Sustracción: %1 − %2</translation>
    </message>
    <message>
        <source>Abra as duas séries (pós e pré contraste) antes de subtrair.</source>
        <translation>Abra las dos series (pos y precontraste) antes de sustraer.</translation>
    </message>
    <message>
        <source>A subtração é só para imagens em tons de cinza.</source>
        <translation>La sustracción es solo para imágenes en escala de grises.</translation>
    </message>
    <message>
        <source>Tipo de voxel não suportado na subtração.</source>
        <translation>Tipo de vóxel no admitido en la sustracción.</translation>
    </message>
    <message>
        <source>Faltou memória para subtrair as séries. Feche outras séries ou programas e tente de novo.</source>
        <translation>Memoria insuficiente para sustraer las series. Cierre otras series o programas e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Não deu para subtrair essas séries.</source>
        <translation>No se pudieron sustraer estas series.</translation>
    </message>
    <message>
        <source>Escala calibrada pelo aparelho no plano do objeto (PixelSpacingCalibrationType).</source>
        <translation>Escala calibrada por el equipo en el plano del objeto (PixelSpacingCalibrationType).</translation>
    </message>
    <message>
        <source>* Escala corrigida pelo aparelho para magnificação conhecida ou assumida, sem dizer o método: tamanho aproximado.</source>
        <translation>* Escala corregida por el equipo para una magnificación conocida o supuesta, sin indicar el método: tamaño aproximado.</translation>
    </message>
    <message>
        <source>* Medida no plano do detector, sem correção de magnificação: o tamanho real no paciente é menor.</source>
        <translation>* Medida en el plano del detector, sin corrección de magnificación: el tamaño real en el paciente es menor.</translation>
    </message>
    <message>
        <source>* Tamanho estimado no plano do objeto: espaçamento do detector ÷ fator de magnificação estimado (%1); vale para estruturas perto do raio central.</source>
        <translation>* Tamaño estimado en el plano del objeto: espaciado del detector ÷ factor de magnificación estimado (%1); válido para estructuras cercanas al rayo central.</translation>
    </message>
    <message>
        <source>Imagem sem calibração de tamanho, com pixel não quadrado (proporção %1:%2): medida em pixels ajustados à proporção, não em mm.</source>
        <translation>Imagen sin calibración de tamaño, con píxel no cuadrado (proporción %1:%2): medida en píxeles ajustados a la proporción, no en mm.</translation>
    </message>
    <message>
        <source>Imagem sem calibração de tamanho (sem PixelSpacing, ImagerPixelSpacing ou região calibrada): medida em pixels, não em mm.</source>
        <translation>Imagen sin calibración de tamaño (sin PixelSpacing, ImagerPixelSpacing ni región calibrada): medida en píxeles, no en mm.</translation>
    </message>
    <message>
        <source>Ultrassom: fora do plano da imagem original não há escala; medida em pixels.</source>
        <translation>Ecografía: fuera del plano de la imagen original no hay escala; medida en píxeles.</translation>
    </message>
    <message>
        <source>Ultrassom: região de Doppler/modo M (eixos de tempo ou velocidade); não vira mm, medida em pixels.</source>
        <translation>Ecografía: región Doppler/modo M (ejes de tiempo o velocidad); no se convierte a mm, medida en píxeles.</translation>
    </message>
    <message>
        <source>Ultrassom: os dois pontos não estão dentro da mesma região calibrada; medida em pixels.</source>
        <translation>Ecografía: los dos puntos no están dentro de la misma región calibrada; medida en píxeles.</translation>
    </message>
    <message>
        <source>Ultrassom: fora do plano da imagem original não há escala; área em pixels.</source>
        <translation>Ecografía: fuera del plano de la imagen original no hay escala; área en píxeles.</translation>
    </message>
    <message>
        <source>Ultrassom: região de Doppler/modo M; não vira mm², área em pixels.</source>
        <translation>Ecografía: región Doppler/modo M; no se convierte a mm², área en píxeles.</translation>
    </message>
    <message>
        <source>Ultrassom: a forma não está toda dentro de uma mesma região calibrada; área em pixels.</source>
        <translation>Ecografía: la forma no está completamente dentro de una misma región calibrada; área en píxeles.</translation>
    </message>
    <message>
        <source>
%1 graus
razoes de comprimentos: %2 | %3</source>
        <translation>
%1 grados
razones de longitudes: %2 | %3</translation>
    </message>
    <message>
        <source>SUV máx (MIP): %1
SUV médio: %2
Área: %3</source>
        <translation>SUV máx (MIP): %1
SUV medio: %2
Área: %3</translation>
    </message>
    <message>
        <source>Área: %1
SUV médio: %2 ± %3
SUV máx: %4</source>
        <translation>Área: %1
SUV medio: %2 ± %3
SUV máx: %4</translation>
    </message>
    <message>
        <source>Área: %1
Média: %2 ± %3%4
Mín: %5  Máx: %6</source>
        <translation>Área: %1
Media: %2 ± %3%4
Mín: %5  Máx: %6</translation>
    </message>
    <message>
        <source>
Menor: %1°  Maior: %2°</source>
        <translation>
Menor: %1°  Mayor: %2°</translation>
    </message>
    <message>
        <source>
Fusão SUV médio: %1  máx: %2</source>
        <translation>
Fusión SUV medio: %1  máx: %2</translation>
    </message>
    <message>
        <source>
Fusão média: %1  máx: %2</source>
        <translation>
Fusión media: %1  máx: %2</translation>
    </message>
    <message>
        <source>
PET SUV médio: %1  máx: %2</source>
        <translation>
PET SUV medio: %1  máx: %2</translation>
    </message>
    <message>
        <source>Média</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Fusão: %1</source>
        <translation>Fusión: %1</translation>
    </message>
    <message>
        <source>  · janelando a frente</source>
        <translation>  · ventaneando la capa frontal</translation>
    </message>
    <message>
        <source>Registro ajustado: %1, %2, %3 mm</source>
        <translation>Registro ajustado: %1, %2, %3 mm</translation>
    </message>
    <message>
        <source>Cortes de %1 mm</source>
        <translation>Cortes de %1 mm</translation>
    </message>
    <message>
        <source>Oblíquo</source>
        <translation>Oblicuo</translation>
    </message>
    <message>
        <source>Imagem-chave</source>
        <translation>Imagen clave</translation>
    </message>
    <message>
        <source> (realce visual)</source>
        <translation> (realce visual)</translation>
    </message>
    <message>
        <source>Fase %1 / %2</source>
        <translation>Fase %1 / %2</translation>
    </message>
    <message>
        <source>Junção estimada — validar</source>
        <translation>Unión estimada — validar</translation>
    </message>
    <message>
        <source>Imagem %1 / %2</source>
        <translation>Imagen %1 / %2</translation>
    </message>
    <message>
        <source>1 dia</source>
        <translation>1 día</translation>
    </message>
    <message>
        <source>%1 dias</source>
        <translation>%1 días</translation>
    </message>
    <message>
        <source>mês</source>
        <translation>mes</translation>
    </message>
    <message>
        <source>meses</source>
        <translation>meses</translation>
    </message>
    <message>
        <source>ano</source>
        <translation>año</translation>
    </message>
    <message>
        <source>anos</source>
        <translation>años</translation>
    </message>
    <message>
        <source> e </source>
        <translation> y </translation>
    </message>
    <message>
        <source>Não há caminho curvo com dois pontos ou mais para reformatar.</source>
        <translation>No hay un trayecto curvo con dos puntos o más para reformatear.</translation>
    </message>
    <message>
        <source>Não foi possível montar a reformatação curva com este caminho.</source>
        <translation>No se pudo construir la reformación curva con este trayecto.</translation>
    </message>
    <message>
        <source>Excluir exame</source>
        <translation>Eliminar examen</translation>
    </message>
    <message>
        <source>Excluir %1 exames</source>
        <translation>Eliminar %1 exámenes</translation>
    </message>
    <message>
        <source>Excluir o exame de %1 da lista deste computador?</source>
        <translation>¿Eliminar el examen de %1 de la lista de este equipo?</translation>
    </message>
    <message>
        <source>Excluir %1 exames da lista deste computador?</source>
        <translation>¿Eliminar %1 exámenes de la lista de este equipo?</translation>
    </message>
    <message>
        <source>Apaga deste computador as cópias das imagens, o laudo gravado aqui (com as imagens do laudo e o rascunho do %1) e a marca de achado crítico. Não tem como desfazer.</source>
        <translation>Borra de este equipo las copias de las imágenes, el informe guardado aquí (con las imágenes del informe y el borrador de %1) y la marca de hallazgo crítico. No se puede deshacer.</translation>
    </message>
    <message>
        <source>O CD ou a pasta de onde o exame foi importado não são tocados. Não apaga do PACS nem do RIS.</source>
        <translation>El CD o la carpeta desde donde se importó el examen no se tocan. No se borra nada del PACS ni del RIS.</translation>
    </message>
    <message>
        <source>Ficam de fora: %1.</source>
        <translation>Quedan fuera: %1.</translation>
    </message>
    <message>
        <source>Exame sem nome</source>
        <translation>Examen sin nombre</translation>
    </message>
    <message>
        <source>e mais %1</source>
        <translation>y %1 más</translation>
    </message>
    <message>
        <source>1 aberto na tela</source>
        <translation>1 abierto en pantalla</translation>
    </message>
    <message>
        <source>%1 abertos na tela</source>
        <translation>%1 abiertos en pantalla</translation>
    </message>
    <message>
        <source>%1 em uso pelo %2</source>
        <translation>%1 en uso por %2</translation>
    </message>
    <message>
        <source>%1 baixando</source>
        <translation>%1 descargándose</translation>
    </message>
    <message>
        <source>1 pulado: %1.</source>
        <translation>1 omitido: %1.</translation>
    </message>
    <message>
        <source>%1 pulados: %2.</source>
        <translation>%1 omitidos: %2.</translation>
    </message>
    <message>
        <source>Este exame está carregado no visualizador: abra outro exame para poder excluí-lo.</source>
        <translation>Este examen está cargado en el visor: abra otro examen para poder eliminarlo.</translation>
    </message>
    <message>
        <source>Estes exames estão carregados no visualizador: abra outro exame para poder excluí-los.</source>
        <translation>Estos exámenes están cargados en el visor: abra otro examen para poder eliminarlos.</translation>
    </message>
    <message>
        <source>Em uso pelo %1: espere o laudo ou o rascunho terminar.</source>
        <translation>En uso por %1: espere a que termine el informe o el borrador.</translation>
    </message>
    <message>
        <source>Baixando: espere o download terminar.</source>
        <translation>Descargándose: espere a que termine la descarga.</translation>
    </message>
    <message>
        <source>Nenhum exame foi excluído. %1</source>
        <translation>No se eliminó ningún examen. %1</translation>
    </message>
    <message>
        <source>Nenhum exame excluído.</source>
        <translation>Ningún examen eliminado.</translation>
    </message>
    <message>
        <source>1 exame excluído.</source>
        <translation>1 examen eliminado.</translation>
    </message>
    <message>
        <source>%1 exames excluídos.</source>
        <translation>%1 exámenes eliminados.</translation>
    </message>
    <message>
        <source>1 não excluído: o banco não respondeu.</source>
        <translation>1 no eliminado: la base de datos no respondió.</translation>
    </message>
    <message>
        <source>%1 não excluídos: o banco não respondeu.</source>
        <translation>%1 no eliminados: la base de datos no respondió.</translation>
    </message>
    <message>
        <source>1 voltou à lista no meio (importado de novo): os arquivos dele ficaram.</source>
        <translation>1 volvió a la lista mientras tanto (importado de nuevo): sus archivos se conservaron.</translation>
    </message>
    <message>
        <source>%1 voltaram à lista no meio (importados de novo): os arquivos deles ficaram.</source>
        <translation>%1 volvieron a la lista mientras tanto (importados de nuevo): sus archivos se conservaron.</translation>
    </message>
    <message>
        <source>1 arquivo modificado durante a exclusão ficou.</source>
        <translation>1 archivo modificado durante la eliminación se conservó.</translation>
    </message>
    <message>
        <source>%1 arquivos modificados durante a exclusão ficaram.</source>
        <translation>%1 archivos modificados durante la eliminación se conservaron.</translation>
    </message>
    <message>
        <source>Este exame não foi excluído: o banco de exames não respondeu (pode estar ocupado por uma importação). Nada dele foi apagado.</source>
        <translation>Este examen no se eliminó: la base de datos de exámenes no respondió (puede estar ocupada con una importación). No se borró nada de él.</translation>
    </message>
    <message>
        <source>%1 exames não foram excluídos: o banco de exames não respondeu (pode estar ocupado por uma importação). Nada deles foi apagado.</source>
        <translation>%1 exámenes no se eliminaron: la base de datos de exámenes no respondió (puede estar ocupada con una importación). No se borró nada de ellos.</translation>
    </message>
    <message>
        <source>Tente excluir de novo daqui a pouco.</source>
        <translation>Intente eliminar de nuevo dentro de un momento.</translation>
    </message>
    <message>
        <source>Detalhe: %1</source>
        <translation>Detalle: %1</translation>
    </message>
    <message>
        <source>Excluir %1 exames selecionados...</source>
        <translation>Eliminar %1 exámenes seleccionados...</translation>
    </message>
    <message>
        <source>Excluir estudo...</source>
        <translation>Eliminar estudio...</translation>
    </message>
    <message>
        <source>Excluir %1 exames selecionados do banco...</source>
        <translation>Eliminar %1 exámenes seleccionados de la base de datos...</translation>
    </message>
    <message>
        <source>Excluir estudo selecionado do banco...</source>
        <translation>Eliminar el estudio seleccionado de la base de datos...</translation>
    </message>
    <message>
        <source>O arquivo de preferências %1 não era um arquivo comum e foi posto de lado como %2; o programa abriu com as preferências padrão.</source>
        <translation>El archivo de preferencias %1 no era un archivo normal y se apartó como %2; el programa se abrió con las preferencias predeterminadas.</translation>
    </message>
    <message>
        <source>O arquivo de preferências %1 não é um arquivo comum e não pôde ser posto de lado (%2); nesta sessão o programa usa as preferências padrão, guardadas à parte.</source>
        <translation>El archivo de preferencias %1 no es un archivo normal y no se pudo apartar (%2); en esta sesión el programa usa las preferencias predeterminadas, guardadas aparte.</translation>
    </message>
    <message>
        <source>o servidor recusou o acesso (HTTP %1): confira usuário e senha ou o token</source>
        <translation>el servidor rechazó el acceso (HTTP %1): revise el usuario y la contraseña o el token</translation>
    </message>
    <message>
        <source>endereço DICOMweb não encontrado (HTTP 404): confira a URL (ex.: .../dicom-web ou .../rs)</source>
        <translation>dirección DICOMweb no encontrada (HTTP 404): revise la URL (p. ej. .../dicom-web o .../rs)</translation>
    </message>
    <message>
        <source>Consulta cancelada.</source>
        <translation>Consulta cancelada.</translation>
    </message>
    <message>
        <source>%1 estudo(s)</source>
        <translation>%1 estudio(s)</translation>
    </message>
    <message>
        <source>a resposta não é DICOMweb (QIDO-RS): confira a URL (ex.: .../dicom-web ou .../rs) e o acesso</source>
        <translation>la respuesta no es DICOMweb (QIDO-RS): revise la URL (p. ej. .../dicom-web o .../rs) y el acceso</translation>
    </message>
    <message>
        <source> (só os primeiros %1: restrinja a busca por data ou nome)</source>
        <translation> (solo los primeros %1: acote la búsqueda por fecha o nombre)</translation>
    </message>
    <message>
        <source>%1 série(s)</source>
        <translation>%1 serie(s)</translation>
    </message>
    <message>
        <source>DICOMweb sem resposta: %1</source>
        <translation>DICOMweb sin respuesta: %1</translation>
    </message>
    <message>
        <source>DICOMweb (QIDO-RS) respondeu em %1 ms (HTTP %2)</source>
        <translation>DICOMweb (QIDO-RS) respondió en %1 ms (HTTP %2)</translation>
    </message>
    <message>
        <source>o endereço respondeu (HTTP %1), mas não como DICOMweb (QIDO-RS): confira a URL</source>
        <translation>la dirección respondió (HTTP %1), pero no como DICOMweb (QIDO-RS): revise la URL</translation>
    </message>
    <message>
        <source>%1 imagem(ns) baixada(s) por WADO-RS de %2</source>
        <translation>%1 imagen(es) descargada(s) por WADO-RS de %2</translation>
    </message>
    <message>
        <source>Porta DICOM (busca): %1</source>
        <translation>Puerto DICOM (búsqueda): %1</translation>
    </message>
    <message>
        <source>Porta DICOM ok; o WADO recusou o acesso (HTTP %1): confira usuário e senha</source>
        <translation>Puerto DICOM correcto; WADO rechazó el acceso (HTTP %1): revise el usuario y la contraseña</translation>
    </message>
    <message>
        <source>Porta DICOM ok; o WADO não respondeu (%1): confira a porta e o caminho do WADO</source>
        <translation>Puerto DICOM correcto; WADO no respondió (%1): revise el puerto y la ruta de WADO</translation>
    </message>
    <message>
        <source>Porta DICOM ok e WADO ok (respondeu em %1 ms)</source>
        <translation>Puerto DICOM correcto y WADO correcto (respondió en %1 ms)</translation>
    </message>
    <message>
        <source>identificador de estudo inválido</source>
        <translation>identificador de estudio no válido</translation>
    </message>
    <message>
        <source>o servidor listou uma série com identificador inválido</source>
        <translation>el servidor listó una serie con identificador no válido</translation>
    </message>
    <message>
        <source>o servidor listou uma imagem com identificador inválido</source>
        <translation>el servidor listó una imagen con identificador no válido</translation>
    </message>
    <message>
        <source>Download cancelado.</source>
        <translation>Descarga cancelada.</translation>
    </message>
    <message>
        <source>%1 de %2 imagem(ns) baixada(s) por WADO; %3</source>
        <translation>%1 de %2 imagen(es) descargada(s) por WADO; %3</translation>
    </message>
    <message>
        <source>completo</source>
        <translation>completo</translation>
    </message>
    <message>
        <source>o servidor não listou nenhuma imagem desse estudo</source>
        <translation>el servidor no listó ninguna imagen de ese estudio</translation>
    </message>
    <message>
        <source>não foi possível gravar a imagem (disco cheio?)</source>
        <translation>no se pudo grabar la imagen (¿disco lleno?)</translation>
    </message>
    <message>
        <source>o servidor não devolveu um arquivo DICOM (confira o caminho do WADO)</source>
        <translation>el servidor no devolvió un archivo DICOM (revise la ruta de WADO)</translation>
    </message>
    <message>
        <source>%1 imagem(ns) baixada(s) por WADO de %2</source>
        <translation>%1 imagen(es) descargada(s) por WADO de %2</translation>
    </message>
    <message>
        <source>Preencha a URL DICOMweb (WADO-RS/QIDO-RS) do servidor.</source>
        <translation>Complete la URL DICOMweb (WADO-RS/QIDO-RS) del servidor.</translation>
    </message>
    <message>
        <source>A URL DICOMweb precisa começar com http:// ou https://.</source>
        <translation>La URL DICOMweb debe empezar con http:// o https://.</translation>
    </message>
    <message>
        <source>A URL DICOMweb precisa do endereço do servidor (IP ou nome).</source>
        <translation>La URL DICOMweb necesita la dirección del servidor (IP o nombre).</translation>
    </message>
    <message>
        <source>Porta da URL DICOMweb inválida.</source>
        <translation>Puerto de la URL DICOMweb no válido.</translation>
    </message>
    <message>
        <source>Tire o usuário e a senha da URL DICOMweb: use o campo Autenticação, que guarda a senha no cofre do sistema.</source>
        <translation>Quite el usuario y la contraseña de la URL DICOMweb: use el campo Autenticación, que guarda la contraseña en el almacén seguro del sistema.</translation>
    </message>
    <message>
        <source>A senha ou o token vai sem criptografia (http://) até %1: quem estiver na rede pode ler. Use https:// se o PACS oferecer.</source>
        <translation>La contraseña o el token viaja sin cifrar (http://) hasta %1: cualquiera en la red puede leerlo. Use https:// si el PACS lo ofrece.</translation>
    </message>
    <message>
        <source>o servidor mandou para outro endereço (%1), que não recebe a senha nem o pedido: confira a URL</source>
        <translation>el servidor redirigió a otra dirección (%1), que no recibe ni la contraseña ni la solicitud: revise la URL</translation>
    </message>
    <message>
        <source>redirecionamentos demais: confira a URL</source>
        <translation>demasiadas redirecciones: revise la URL</translation>
    </message>
    <message>
        <source>Mostra esta ajuda das opções da linha de comando.</source>
        <translation>Muestra esta ayuda de las opciones de la línea de comandos.</translation>
    </message>
    <message>
        <source>Mostra a versão do programa.</source>
        <translation>Muestra la versión del programa.</translation>
    </message>
    <message>
        <source>%1a</source>
        <comment>idade em anos</comment>
        <translation>%1a</translation>
    </message>
    <message>
        <source>%1m</source>
        <comment>idade em meses</comment>
        <translation>%1m</translation>
    </message>
    <message>
        <source>%1s</source>
        <comment>idade em semanas</comment>
        <translation>%1s</translation>
    </message>
    <message>
        <source>%1d</source>
        <comment>idade em dias</comment>
        <translation>%1d</translation>
    </message>
    <message>
        <source>O exame %1 não está na lista deste pedido: laude só os exames da lista.</source>
        <translation>El examen %1 no está en la lista de este pedido: informe solo los exámenes de la lista.</translation>
    </message>
    <message>
        <source>O exame %1 é de outro paciente: recusado.</source>
        <translation>El examen %1 es de otro paciente: rechazado.</translation>
    </message>
    <message>
        <source>O campo exame é o número do exame na lista deste pedido (1 = o aberto).</source>
        <translation>El campo examen es el número del examen en la lista de este pedido (1 = el abierto).</translation>
    </message>
    <message>
        <source>As imagens do exame %1 não estão neste computador.</source>
        <translation>Las imágenes del examen %1 no están en este equipo.</translation>
    </message>
    <message>
        <source>O laudo de outro exame não pode ser guardado nesta janela.</source>
        <translation>El informe de otro examen no se puede guardar en esta ventana.</translation>
    </message>
    <message>
        <source>O rascunho deste exame não foi guardado.</source>
        <translation>El borrador de este examen no se guardó.</translation>
    </message>
    <message>
        <source>inglês</source>
        <translation>inglés</translation>
    </message>
    <message>
        <source>espanhol</source>
        <translation>español</translation>
    </message>
    <message>
        <source>português</source>
        <translation>portugués</translation>
    </message>
    <message>
        <source>Estruturas habituais</source>
        <translation>Estructuras habituales</translation>
    </message>
    <message>
        <source>Escreva um pouco do laudo antes: a lista vale para a língua do texto.</source>
        <translation>Escriba algo del informe antes: la lista vale para el idioma del texto.</translation>
    </message>
    <message>
        <source>Sem a descrição do exame não dá para guardar uma lista.</source>
        <translation>Sin la descripción del examen no se puede guardar una lista.</translation>
    </message>
    <message>
        <source>Este exame</source>
        <translation>Este examen</translation>
    </message>
    <message>
        <source>A lista vale para os próximos laudos deste tipo de exame.</source>
        <translation>La lista vale para los próximos informes de este tipo de examen.</translation>
    </message>
    <message>
        <source>Uma estrutura por linha, as que você cita mesmo quando normais. Sinônimos depois de &quot;;&quot;. Lista para laudos em %1.</source>
        <translation>Una estructura por línea, las que usted cita aun cuando son normales. Sinónimos después de &quot;;&quot;. Lista para informes en %1.</translation>
    </message>
    <message>
        <source>Termine com * para valer o começo da palavra: pancreát* acha pancreático e pancreatite. Acento, maiúsculas e plural não importam.</source>
        <translation>Termine con * para que valga el comienzo de la palabra: pancreát* encuentra pancreático y pancreatitis. Acentos, mayúsculas y plural no importan.</translation>
    </message>
    <message>
        <source>Exemplo: vesícula biliar; colecisto. Só estruturas anatômicas: a conferência só diz o que não foi citado.</source>
        <translation>Ejemplo: vesícula biliar; colecisto. Solo estructuras anatómicas: la revisión solo indica lo que no se citó.</translation>
    </message>
    <message>
        <source>Lista inicial</source>
        <translation>Lista inicial</translation>
    </message>
    <message>
        <source>Não há lista inicial para este exame.</source>
        <translation>No hay lista inicial para este examen.</translation>
    </message>
    <message>
        <source>Volta à lista tirada do seu modelo de laudo deste exame ou à lista inicial do programa. Só grava ao salvar.</source>
        <translation>Vuelve a la lista tomada de su plantilla de informe de este examen o a la lista inicial del programa. Solo se graba al guardar.</translation>
    </message>
    <message>
        <source>Grava a lista neste computador. O laudo não muda.</source>
        <translation>Graba la lista en este equipo. El informe no cambia.</translation>
    </message>
    <message>
        <source>Fecha sem gravar.</source>
        <translation>Cierra sin grabar.</translation>
    </message>
    <message>
        <source>Não foi possível ler as listas salvas. Os arquivos foram preservados.</source>
        <translation>No se pudieron leer las listas guardadas. Los archivos se preservaron.</translation>
    </message>
    <message>
        <source>Não foi possível gravar a lista.</source>
        <translation>No se pudo grabar la lista.</translation>
    </message>
    <message>
        <source>Espessura %1 mm</source>
        <translation>Espesor %1 mm</translation>
    </message>
    <message>
        <source>Fusão sem registro: alinhamento não conferido</source>
        <translation>Fusión sin registro: alineación no comprobada</translation>
    </message>
    <message>
        <source>Fusão</source>
        <translation>Fusión</translation>
    </message>
</context>
<context>
    <name>ReportDialog</name>
    <message>
        <source>Sem espaço em disco. Libere espaço e tente de novo.</source>
        <translation>Sin espacio en disco. Libere espacio e intente de nuevo.</translation>
    </message>
    <message>
        <source>Não deu para gerar o PDF. Feche o arquivo se estiver aberto e tente de novo.</source>
        <translation>No se pudo generar el PDF. Cierre el archivo si está abierto e intente de nuevo.</translation>
    </message>
</context>
<context>
    <name>ReportPdf</name>
    <message>
        <source>%1 (continuação)</source>
        <translation>%1 (continuación)</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Gerado em %1</source>
        <translation>Generado el %1</translation>
    </message>
    <message>
        <source>Paciente</source>
        <translation>Paciente</translation>
    </message>
    <message>
        <source>O laudo passou de %1 páginas; o PDF não foi gerado.</source>
        <translation>El informe superó las %1 páginas; no se generó el PDF.</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1.</source>
        <translation>No se pudo guardar %1.</translation>
    </message>
</context>
<context>
    <name>ReportTemplates</name>
    <message>
        <source>%1 não parece um documento do Word (.docx).</source>
        <translation>%1 no parece un documento de Word (.docx).</translation>
    </message>
    <message>
        <source>%1 não tem texto.</source>
        <translation>%1 no tiene texto.</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1.</source>
        <translation>No se pudo grabar %1.</translation>
    </message>
    <message>
        <source>Não foi possível ler a biblioteca de modelos. Os arquivos foram preservados.</source>
        <translation>No se pudo leer la biblioteca de plantillas. Los archivos se preservaron.</translation>
    </message>
    <message>
        <source>A biblioteca de modelos ficaria grande demais para ser lida de novo; nada foi salvo. Apague ou encurte alguns modelos.</source>
        <translation>La biblioteca de plantillas quedaría demasiado grande para leerse de nuevo; no se guardó nada. Borre o acorte algunas plantillas.</translation>
    </message>
    <message>
        <source>Falha ao salvar a biblioteca de modelos em %1.</source>
        <translation>Error al guardar la biblioteca de plantillas en %1.</translation>
    </message>
    <message>
        <source>Biblioteca de modelos inválida ou de versão não suportada. Os dados salvos foram preservados.</source>
        <translation>Biblioteca de plantillas no válida o de versión no admitida. Los datos guardados se preservaron.</translation>
    </message>
    <message>
        <source> (importado)</source>
        <translation> (importada)</translation>
    </message>
    <message>
        <source>Não foi possível abrir %1.</source>
        <translation>No se pudo abrir %1.</translation>
    </message>
    <message>
        <source>%1 é grande demais para um modelo de laudo.</source>
        <translation>%1 es demasiado grande para una plantilla de informe.</translation>
    </message>
    <message>
        <source>%1 não é uma biblioteca de modelos.</source>
        <translation>%1 no es una biblioteca de plantillas.</translation>
    </message>
</context>
<context>
    <name>ReportVersions</name>
    <message>
        <source>Médico</source>
        <translation>Médico</translation>
    </message>
    <message>
        <source>Salvamento automático (não salvo)</source>
        <translation>Guardado automático (no guardado)</translation>
    </message>
    <message>
        <source>Sovra</source>
        <translation>Sovra</translation>
    </message>
    <message>
        <source>Médico (rascunho do lote)</source>
        <translation>Médico (borrador del lote)</translation>
    </message>
    <message>
        <source>Antes de restaurar</source>
        <translation>Antes de restaurar</translation>
    </message>
    <message>
        <source>Laudo novo</source>
        <translation>Informe nuevo</translation>
    </message>
    <message>
        <source>Versão anterior</source>
        <translation>Versión anterior</translation>
    </message>
    <message>
        <source>Laudo salvo</source>
        <translation>Informe guardado</translation>
    </message>
    <message>
        <source>Cópia de segurança (.bak)</source>
        <translation>Copia de seguridad (.bak)</translation>
    </message>
</context>
<context>
    <name>SliceView</name>
    <message>
        <source>Subtração</source>
        <translation>Sustracción</translation>
    </message>
</context>
<context>
    <name>SmartMeasure</name>
    <message>
        <source>distância</source>
        <translation>distancia</translation>
    </message>
    <message>
        <source>ângulo</source>
        <translation>ángulo</translation>
    </message>
    <message>
        <source>área</source>
        <translation>área</translation>
    </message>
    <message>
        <source>ROI circular</source>
        <translation>ROI circular</translation>
    </message>
    <message>
        <source>RECIST (eixo longo e curto)</source>
        <translation>RECIST (eje largo y corto)</translation>
    </message>
    <message>
        <source>comprimento livre</source>
        <translation>longitud libre</translation>
    </message>
    <message>
        <source>Medir: clique do outro lado da lesão (eixo longo)</source>
        <translation>Medir: haga clic en el otro lado de la lesión (eje largo)</translation>
    </message>
    <message>
        <source>Medir: distância · clique ao lado: ângulo ou eixo curto</source>
        <translation>Medir: distancia · clic al lado: ángulo o eje corto</translation>
    </message>
    <message>
        <source>Medir: %1</source>
        <translation>Medir: %1</translation>
    </message>
    <message>
        <source> · Tab: trocar para %1</source>
        <translation> · Tab: cambiar a %1</translation>
    </message>
    <message>
        <source>Medir: traço curto, nada medido</source>
        <translation>Medir: trazo corto, nada medido</translation>
    </message>
</context>
<context>
    <name>StatusCard</name>
    <message>
        <source>Mensagens (%1)</source>
        <translation>Mensajes (%1)</translation>
    </message>
    <message>
        <source>Mensagem nova (ex.: resposta de segunda opinião): clique para ver; arraste para o lado</source>
        <translation>Mensaje nuevo (p. ej., respuesta de segunda opinión): haga clic para verlo; arrástrelo a un lado</translation>
    </message>
    <message>
        <source>Mensagens do processamento (clique para ver; arraste para o lado)</source>
        <translation>Mensajes del procesamiento (haga clic para verlos; arrastre a un lado)</translation>
    </message>
    <message>
        <source>Nenhuma mensagem ainda.</source>
        <translation>Todavía no hay mensajes.</translation>
    </message>
</context>
<context>
    <name>VolumeCta</name>
    <message>
        <source>Volume inválido para angio-TC.</source>
        <translation>Volumen no válido para angio-TC.</translation>
    </message>
    <message>
        <source>Tipo de voxel não suportado.</source>
        <translation>Tipo de vóxel no admitido.</translation>
    </message>
    <message>
        <source>Nenhum vaso contrastado encontrado com esses limiares (vessel_lo %1 HU, bone_hu %2 HU).</source>
        <translation>No se encontró ningún vaso contrastado con estos umbrales (vessel_lo %1 HU, bone_hu %2 HU).</translation>
    </message>
    <message>
        <source>Faltou memória para separar vasos e osso.</source>
        <translation>Faltó memoria para separar vasos y hueso.</translation>
    </message>
</context>
<context>
    <name>qd::app::AnonymizeDialog</name>
    <message>
        <source>Anonimizar estudo</source>
        <translation>Anonimizar estudio</translation>
    </message>
    <message>
        <source>Nome do paciente:</source>
        <translation>Nombre del paciente:</translation>
    </message>
    <message>
        <source>ID do paciente:</source>
        <translation>ID del paciente:</translation>
    </message>
    <message>
        <source>Manter as datas (sem isso, ficam só com o ano)</source>
        <translation>Mantener las fechas (si no, solo queda el año)</translation>
    </message>
    <message>
        <source>Manter descrições do estudo e das séries</source>
        <translation>Mantener las descripciones del estudio y de las series</translation>
    </message>
    <message>
        <source>Manter sexo e idade</source>
        <translation>Mantener sexo y edad</translation>
    </message>
    <message>
        <source>Nomes de médicos e da instituição, endereços, números de acesso e tags privadas são sempre removidos; os UIDs são trocados.</source>
        <translation>Los nombres de médicos y de la institución, las direcciones, los números de acceso y las etiquetas privadas siempre se eliminan; los UID se reemplazan.</translation>
    </message>
    <message>
        <source>Adicionar ao banco como novo estudo</source>
        <translation>Añadir a la base como estudio nuevo</translation>
    </message>
    <message>
        <source>Gravar numa pasta...</source>
        <translation>Guardar en una carpeta...</translation>
    </message>
</context>
<context>
    <name>qd::app::CineBar</name>
    <message>
        <source> qps</source>
        <translation> fps</translation>
    </message>
    <message>
        <source>Quadros por segundo</source>
        <translation>Cuadros por segundo</translation>
    </message>
    <message>
        <source>Pausar (M)</source>
        <translation>Pausar (M)</translation>
    </message>
    <message>
        <source>Reproduzir (M)</source>
        <translation>Reproducir (M)</translation>
    </message>
    <message>
        <source>fase %1/%2</source>
        <translation>fase %1/%2</translation>
    </message>
</context>
<context>
    <name>qd::app::CinematicPanel</name>
    <message>
        <source>Luz: direção</source>
        <translation>Luz: dirección</translation>
    </message>
    <message>
        <source>Luz: altura</source>
        <translation>Luz: altura</translation>
    </message>
    <message>
        <source>Intensidade</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <source>Cor da luz (fria a quente)</source>
        <translation>Color de la luz (fría a cálida)</translation>
    </message>
    <message>
        <source>Luz de preenchimento</source>
        <translation>Luz de relleno</translation>
    </message>
    <message>
        <source>Luz ambiente</source>
        <translation>Luz ambiente</translation>
    </message>
    <message>
        <source>Brilho</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>Polimento</source>
        <translation>Pulido</translation>
    </message>
    <message>
        <source>Exposição</source>
        <translation>Exposición</translation>
    </message>
    <message>
        <source>Estúdio</source>
        <translation>Estudio</translation>
    </message>
    <message>
        <source>Preto</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>Forense</source>
        <translation>Forense</translation>
    </message>
    <message>
        <source>Claro</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Fundo</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Rápida</source>
        <translation>Rápida</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Alta</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Tom fílmico</source>
        <translation>Tono fílmico</translation>
    </message>
    <message>
        <source>Luz de fábrica</source>
        <translation>Luz de fábrica</translation>
    </message>
    <message>
        <source>Segure para ver o visual de fábrica desta predefinição</source>
        <translation>Mantenga pulsado para ver el aspecto de fábrica de este preajuste</translation>
    </message>
</context>
<context>
    <name>qd::app::CurvedLayout</name>
    <message>
        <source>MPR curvo pronto: a marcação parou. Arraste qualquer ponto para ajustar a curva; para outra curva, &quot;Iniciar marcação&quot; ou o botão Curvo de novo.</source>
        <translation>MPR curvo listo: la marcación se detuvo. Arrastre cualquier punto para ajustar la curva; para otra curva, &quot;Iniciar marcación&quot; o el botón Curvo de nuevo.</translation>
    </message>
    <message>
        <source>Abra uma série com várias imagens (TC ou RM em volume) no quadro ativo.</source>
        <translation>Abra una serie con varias imágenes (TC o RM en volumen) en el cuadro activo.</translation>
    </message>
    <message>
        <source>MPR curvo: clique quantos pontos quiser ao longo da estrutura no quadro da esquerda; a reconstrução se alinha a cada ponto e os cortes A, B e C acompanham. Duplo clique ou Enter termina.</source>
        <translation>MPR curvo: haga clic en tantos puntos como quiera a lo largo de la estructura en el cuadro de la izquierda; la reconstrucción sigue cada punto y los cortes A, B y C la acompañan. Doble clic o Enter termina.</translation>
    </message>
    <message>
        <source>MPR curvo: a última reconstrução desta série voltou. Arraste os pontos, continue clicando ou apague a curva para começar outra.</source>
        <translation>MPR curvo: volvió la última reconstrucción de esta serie. Arrastre los puntos, siga haciendo clic o borre la curva para empezar otra.</translation>
    </message>
    <message>
        <source>Nova marcação: clique quantos pontos quiser ao longo da estrutura no quadro da esquerda; duplo clique ou Enter termina.</source>
        <translation>Nueva marcación: haga clic en tantos puntos como quiera a lo largo de la estructura en el cuadro de la izquierda; doble clic o Enter termina.</translation>
    </message>
    <message numerus="yes">
        <source>%n medida(s) do MPR curvo apagada(s): foram feitas em outra reconstrução.</source>
        <translation>
            <numerusform>%n medida del MPR curvo borrada: se hizo en otra reconstrucción.</numerusform>
            <numerusform>%n medidas del MPR curvo borradas: se hicieron en otra reconstrucción.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A reconstrução vai mudar e %n medida(s) do MPR curvo será(ão) apagada(s). Continuar?</source>
        <translation>
            <numerusform>La reconstrucción va a cambiar y se borrará %n medida del MPR curvo. ¿Continuar?</numerusform>
            <numerusform>La reconstrucción va a cambiar y se borrarán %n medidas del MPR curvo. ¿Continuar?</numerusform>
        </translation>
    </message>
    <message>
        <source>MPR curvo</source>
        <translation>MPR curvo</translation>
    </message>
    <message>
        <source>Corte %1</source>
        <translation>Corte %1</translation>
    </message>
    <message>
        <source>Cortes transversais: caminho de %1 mm; A-B %2 mm, B-C %2 mm. Continue clicando para alinhar; duplo clique ou Enter termina.</source>
        <translation>Cortes transversales: trayecto de %1 mm; A-B %2 mm, B-C %2 mm. Siga haciendo clic para alinear; doble clic o Enter termina.</translation>
    </message>
    <message>
        <source>MPR curvo %1, girado %2°. A roda do mouse no quadro gira a reconstrução em torno da curva.</source>
        <translation>MPR curvo %1, girado %2°. La rueda del ratón en el cuadro gira la reconstrucción alrededor de la curva.</translation>
    </message>
    <message>
        <source>esticado</source>
        <translation>estirado</translation>
    </message>
    <message>
        <source>como marcado</source>
        <translation>como se marcó</translation>
    </message>
    <message>
        <source>Iniciar marcação</source>
        <translation>Iniciar marcación</translation>
    </message>
    <message>
        <source>Começa uma nova curva: clique ponto a ponto ao longo da estrutura; duplo clique ou Enter termina (também pelo botão Curvo)</source>
        <translation>Empieza una curva nueva: haga clic punto a punto a lo largo de la estructura; doble clic o Enter termina (también con el botón Curvo)</translation>
    </message>
    <message>
        <source>Desfazer ponto</source>
        <translation>Deshacer punto</translation>
    </message>
    <message>
        <source>Apaga o último ponto da curva (%1, Delete)</source>
        <translation>Borra el último punto de la curva (%1, Supr)</translation>
    </message>
    <message>
        <source>Apagar curva</source>
        <translation>Borrar curva</translation>
    </message>
    <message>
        <source>Apaga todos os pontos (%1)</source>
        <translation>Borra todos los puntos (%1)</translation>
    </message>
    <message>
        <source>Sair do Curvo</source>
        <translation>Salir de Curvo</translation>
    </message>
    <message>
        <source>Volta à série em tela cheia; a última curva desta série fica guardada para quando reabrir o Curvo</source>
        <translation>Vuelve a la serie en pantalla completa; la última curva de esta serie queda guardada para cuando reabra Curvo</translation>
    </message>
    <message>
        <source>Medir</source>
        <translation>Medir</translation>
    </message>
    <message>
        <source>Régua no MPR curvo: clique e arraste para medir distâncias</source>
        <translation>Regla en el MPR curvo: haga clic y arrastre para medir distancias</translation>
    </message>
    <message>
        <source>Desfazer medida</source>
        <translation>Deshacer medida</translation>
    </message>
    <message>
        <source>Apaga a última medida do MPR curvo</source>
        <translation>Borra la última medida del MPR curvo</translation>
    </message>
    <message>
        <source>Apagar medidas</source>
        <translation>Borrar medidas</translation>
    </message>
    <message>
        <source>Apaga todas as medidas do MPR curvo</source>
        <translation>Borra todas las medidas del MPR curvo</translation>
    </message>
    <message>
        <source>Esticar</source>
        <translation>Estirar</translation>
    </message>
    <message>
        <source>Mostra o MPR curvo esticado: a curva achatada no plano, sem os desníveis das fatias em que cada ponto foi marcado. Desligado, a imagem segue a curva como foi marcada. A roda do mouse no quadro gira a reconstrução em torno da curva.</source>
        <translation>Muestra el MPR curvo estirado: la curva aplanada en el plano, sin los desniveles de los cortes en que se marcó cada punto. Apagado, la imagen sigue la curva como se marcó. La rueda del ratón en el cuadro gira la reconstrucción alrededor de la curva.</translation>
    </message>
    <message>
        <source>Linhas</source>
        <translation>Líneas</translation>
    </message>
    <message>
        <source>Mostra no plano e no MPR curvo onde estão os cortes A (vermelho), B (roxo) e C (amarelo) dos quadros da direita; acompanham a rolagem de cada um</source>
        <translation>Muestra en el plano y en el MPR curvo dónde están los cortes A (rojo), B (morado) y C (amarillo) de los cuadros de la derecha; siguen el desplazamiento de cada uno</translation>
    </message>
    <message>
        <source>Criar séries</source>
        <translation>Crear series</translation>
    </message>
    <message>
        <source>Salva cada quadro (plano, MPR curvo, cortes A, B e C) como uma série DICOM e mais uma série com a tela inteira do módulo</source>
        <translation>Guarda cada cuadro (plano, MPR curvo, cortes A, B y C) como una serie DICOM y una serie más con la pantalla entera del módulo</translation>
    </message>
    <message>
        <source>Marque a curva primeiro: as séries saem do que está na tela do módulo Curvo.</source>
        <translation>Marque la curva primero: las series salen de lo que muestra el módulo Curvo.</translation>
    </message>
    <message>
        <source>Curvo - plano com a curva</source>
        <translation>Curvo - plano con la curva</translation>
    </message>
    <message>
        <source>Curvo - MPR curvo</source>
        <translation>Curvo - MPR curvo</translation>
    </message>
    <message>
        <source>Curvo - corte A</source>
        <translation>Curvo - corte A</translation>
    </message>
    <message>
        <source>Curvo - corte B</source>
        <translation>Curvo - corte B</translation>
    </message>
    <message>
        <source>Curvo - corte C</source>
        <translation>Curvo - corte C</translation>
    </message>
    <message>
        <source>Curvo - tela inteira</source>
        <translation>Curvo - pantalla entera</translation>
    </message>
    <message>
        <source>Abra o estudo antes de criar as séries.</source>
        <translation>Abra el estudio antes de crear las series.</translation>
    </message>
    <message>
        <source>Falha ao criar as séries: %1</source>
        <translation>Error al crear las series: %1</translation>
    </message>
    <message>
        <source>%1 série(s) criada(s)</source>
        <translation>%1 serie(s) creada(s)</translation>
    </message>
    <message>
        <source>Adicionando as séries do MPR curvo ao estudo...</source>
        <translation>Añadiendo las series del MPR curvo al estudio...</translation>
    </message>
    <message>
        <source>Criando as séries do MPR curvo...</source>
        <translation>Creando las series del MPR curvo...</translation>
    </message>
</context>
<context>
    <name>qd::app::CurvoBar</name>
    <message>
        <source>Arraste pela alça para mover estes botões dentro do quadro</source>
        <translation>Arrastre por el asa para mover estos botones dentro del cuadro</translation>
    </message>
</context>
<context>
    <name>qd::app::DatabasePanel</name>
    <message>
        <source>Não foi possível abrir o banco de estudos: %1</source>
        <translation>No se pudo abrir la base de datos de estudios: %1</translation>
    </message>
    <message>
        <source>Paciente, exame, data, acesso, modalidade...</source>
        <translation>Paciente, examen, fecha, acceso, modalidad...</translation>
    </message>
    <message>
        <source>Buscar nos laudos</source>
        <translation>Buscar en los informes</translation>
    </message>
    <message>
        <source>Buscar estas palavras nos laudos deste computador (ex.: hamartoma). Nada é enviado.</source>
        <translation>Buscar estas palabras en los informes de este equipo (p. ej., hamartoma). No se envía nada.</translation>
    </message>
    <message>
        <source>até</source>
        <translation>hasta</translation>
    </message>
    <message>
        <source>Todas modalidades</source>
        <translation>Todas las modalidades</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Paciente atual</source>
        <translation>Paciente actual</translation>
    </message>
    <message>
        <source>Recentes</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>Adicionados hoje</source>
        <translation>Añadidos hoy</translation>
    </message>
    <message>
        <source>Adicionados em 7 dias</source>
        <translation>Añadidos en 7 días</translation>
    </message>
    <message>
        <source>Adicionados em 30 dias</source>
        <translation>Añadidos en 30 días</translation>
    </message>
    <message>
        <source>Achados críticos primeiro</source>
        <translation>Hallazgos críticos primero</translation>
    </message>
    <message>
        <source>Prioridade e prazo primeiro</source>
        <translation>Prioridad y plazo primero</translation>
    </message>
    <message>
        <source>Todos os exames: urgentes, pronto-socorro e internados no alto, o prazo que acaba antes primeiro. Só com dado de prioridade do RIS ou do DICOM. A ordem só muda ao escolher ou atualizar a lista.</source>
        <translation>Todos los exámenes: urgentes, urgencias e internados arriba, el plazo que vence antes primero. Solo con datos de prioridad del RIS o del DICOM. El orden solo cambia al elegir o actualizar la lista.</translation>
    </message>
    <message>
        <source>Só atrasados e vencendo</source>
        <translation>Solo atrasados y por vencer</translation>
    </message>
    <message>
        <source>Os mesmos exames do contador do rodapé: dos últimos 7 dias, sem laudo salvo neste visualizador, com o prazo estourado ou que vencem em breve, na ordem de prioridade e prazo. Os outros filtros não valem aqui. O limite de &quot;vence em breve&quot; fica em Preferências › Armazenamento.</source>
        <translation>Los mismos exámenes del contador del pie: de los últimos 7 días, sin informe guardado en este visor, con el plazo vencido o que vencen pronto, por orden de prioridad y plazo. Los demás filtros no se aplican aquí. El límite de &quot;vence pronto&quot; está en Preferencias › Almacenamiento.</translation>
    </message>
    <message>
        <source>Paciente atual: todos os exames do paciente aberto. Recentes: abertos por último. Adicionados: pela data em que entraram no banco. Achados críticos primeiro: todos os exames, com os de achado crítico (linha vermelha) no alto. Prioridade e prazo primeiro: urgentes, pronto-socorro e internados no alto. Só atrasados e vencendo: os exames do contador de prazo do rodapé.</source>
        <translation>Paciente actual: todos los exámenes del paciente abierto. Recientes: los últimos abiertos. Añadidos: por la fecha en que entraron en la base de datos. Hallazgos críticos primero: todos los exámenes, con los de hallazgo crítico (fila roja) arriba. Prioridad y plazo primero: urgentes, urgencias e internados arriba. Solo atrasados y por vencer: los exámenes del contador de plazos del pie.</translation>
    </message>
    <message>
        <source>Limpar filtro</source>
        <translation>Borrar filtro</translation>
    </message>
    <message>
        <source>Limpar filtros</source>
        <translation>Borrar filtros</translation>
    </message>
    <message>
        <source>Laudar com o %1</source>
        <translation>Informar con %1</translation>
    </message>
    <message>
        <source>Laudos do %1</source>
        <translation>Informes de %1</translation>
    </message>
    <message>
        <source>Todos os exames do laudo automático: prontos para revisar, na fila, não laudados e falhas.</source>
        <translation>Todos los exámenes del informe automático: listos para revisar, en cola, sin informar y con fallos.</translation>
    </message>
    <message>
        <source>Pesquisa</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>Número de Registro</source>
        <translation>Número de Acceso</translation>
    </message>
    <message>
        <source>Data do Estudo</source>
        <translation>Fecha del Estudio</translation>
    </message>
    <message>
        <source>Modalidades</source>
        <translation>Modalidades</translation>
    </message>
    <message>
        <source>Mostrar</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Nome do Paciente</source>
        <translation>Nombre del Paciente</translation>
    </message>
    <message>
        <source>ID do Paciente</source>
        <translation>ID del Paciente</translation>
    </message>
    <message>
        <source>Modalidade</source>
        <translation>Modalidad</translation>
    </message>
    <message>
        <source>Nascimento</source>
        <translation>Nacimiento</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Idade</source>
        <translation>Edad</translation>
    </message>
    <message>
        <source>Adquirido</source>
        <translation>Adquirido</translation>
    </message>
    <message>
        <source>Adicionado</source>
        <translation>Añadido</translation>
    </message>
    <message>
        <source>Última Visualização</source>
        <translation>Última Visualización</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Imagens</source>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>Prazo</source>
        <translation>Plazo</translation>
    </message>
    <message>
        <source>Prioridade e tempo até o prazo do laudo (âmbar: perto; vermelho: atrasado). Só com dado do RIS ou do DICOM. Prazos em Preferências › Armazenamento. Botão direito no cabeçalho esconde a coluna.</source>
        <translation>Prioridad y tiempo hasta el plazo del informe (ámbar: cerca; rojo: atrasado). Solo con datos del RIS o del DICOM. Plazos en Preferencias › Almacenamiento. Clic derecho en el encabezado oculta la columna.</translation>
    </message>
    <message>
        <source>Abrir o laudo</source>
        <translation>Abrir el informe</translation>
    </message>
    <message>
        <source>Abre o exame e a janela do laudo dele: o laudo salvo ou o rascunho do %1 (sugestão — conferir). Sem laudo, fica cinza.</source>
        <translation>Abre el examen y la ventana de su informe: el informe guardado o el borrador de %1 (sugerencia — verificar). Sin informe, queda en gris.</translation>
    </message>
    <message>
        <source>Laudar este exame com o %1</source>
        <translation>Informar este examen con %1</translation>
    </message>
    <message>
        <source>Laudar com o %1...</source>
        <translation>Informar con %1...</translation>
    </message>
    <message>
        <source>Preparar rascunhos do %1...</source>
        <translation>Preparar borradores de %1...</translation>
    </message>
    <message>
        <source>O %1 prepara em segundo plano o rascunho do laudo dos exames selecionados. O rascunho aparece no editor de laudo ao abrir o exame, marcado &quot;sugestão — conferir&quot;; nada é salvo nem enviado.</source>
        <translation>%1 prepara en segundo plano el borrador del informe de los exámenes seleccionados. El borrador aparece en el editor de informes al abrir el examen, marcado &quot;sugerencia — verificar&quot;; no se guarda ni se envía nada.</translation>
    </message>
    <message>
        <source>Marcar achado crítico</source>
        <translation>Marcar hallazgo crítico</translation>
    </message>
    <message>
        <source>A linha do exame fica vermelha na lista. Só neste computador; nada vai para o RIS e ninguém é avisado.</source>
        <translation>La fila del examen queda en rojo en la lista. Solo en este equipo; no se envía nada al RIS ni se avisa a nadie.</translation>
    </message>
    <message>
        <source>Tirar marca de achado crítico</source>
        <translation>Quitar marca de hallazgo crítico</translation>
    </message>
    <message>
        <source>A linha volta ao normal. Se a marca veio da leitura do laudo, ela não volta sozinha neste exame.</source>
        <translation>La fila vuelve a la normalidad. Si la marca vino de la lectura del informe, no vuelve sola en este examen.</translation>
    </message>
    <message>
        <source>Excluir estudo...</source>
        <translation>Eliminar estudio...</translation>
    </message>
    <message>
        <source>Tira da lista deste computador e apaga os arquivos baixados e o laudo gravado aqui. Não apaga do PACS nem do RIS. Pede confirmação.</source>
        <translation>Lo quita de la lista de este equipo y borra los archivos descargados y el informe guardado aquí. No lo borra del PACS ni del RIS. Pide confirmación.</translation>
    </message>
    <message>
        <source>Enviar para PACS...</source>
        <translation>Enviar al PACS...</translation>
    </message>
    <message>
        <source>Atualizar do PACS (séries novas)</source>
        <translation>Actualizar desde el PACS (series nuevas)</translation>
    </message>
    <message>
        <source>Sessões salvas...</source>
        <translation>Sesiones guardadas...</translation>
    </message>
    <message>
        <source>Reconstruções salvas deste exame (planos, curvas, cortes do 3D): escolha uma para abrir o exame como estava.</source>
        <translation>Reconstrucciones guardadas de este examen (planos, curvas, cortes del 3D): elija una para abrir el examen como estaba.</translation>
    </message>
    <message>
        <source>Anonimizar...</source>
        <translation>Anonimizar...</translation>
    </message>
    <message>
        <source>Baixar DICOM (zip)...</source>
        <translation>Descargar DICOM (zip)...</translation>
    </message>
    <message>
        <source>Salva as imagens DICOM do exame num arquivo .zip (com DICOMDIR), na pasta Downloads ou onde você escolher</source>
        <translation>Guarda las imágenes DICOM del examen en un archivo .zip (con DICOMDIR), en la carpeta Descargas o donde usted elija</translation>
    </message>
    <message>
        <source>Exportar para CD ou pendrive (DICOMDIR)...</source>
        <translation>Exportar a CD o memoria USB (DICOMDIR)...</translation>
    </message>
    <message>
        <source>Gravar em CD/DVD...</source>
        <translation>Grabar en CD/DVD...</translation>
    </message>
    <message>
        <source>Salvar imagem ISO do CD...</source>
        <translation>Guardar imagen ISO del CD...</translation>
    </message>
    <message>
        <source>Mostrar prévia ao selecionar</source>
        <translation>Mostrar vista previa al seleccionar</translation>
    </message>
    <message>
        <source>%1 série(s)</source>
        <translation>%1 serie(s)</translation>
    </message>
    <message>
        <source>%1 série(s), acesso %2</source>
        <translation>%1 serie(s), acceso %2</translation>
    </message>
    <message>
        <source>Nenhum estudo no banco ainda.&lt;br&gt;&lt;br&gt;Importe uma pasta ou CD,&lt;br&gt;arraste arquivos para a janela&lt;br&gt;ou baixe do PACS.</source>
        <translation>Todavía no hay estudios en la base de datos.&lt;br&gt;&lt;br&gt;Importe una carpeta o CD,&lt;br&gt;arrastre archivos a la ventana&lt;br&gt;o descárguelos del PACS.</translation>
    </message>
    <message>
        <source>Nenhum estudo no banco ainda.&lt;br&gt;&lt;br&gt;Importe uma pasta ou CD (%1),&lt;br&gt;arraste arquivos para a janela&lt;br&gt;ou baixe do PACS.</source>
        <translation>Todavía no hay estudios en la base de datos.&lt;br&gt;&lt;br&gt;Importe una carpeta o CD (%1),&lt;br&gt;arrastre archivos a la ventana&lt;br&gt;o descárguelos del PACS.</translation>
    </message>
    <message>
        <source>Excluir exames</source>
        <translation>Eliminar exámenes</translation>
    </message>
    <message>
        <source>banco local</source>
        <translation>base de datos local</translation>
    </message>
    <message>
        <source>com o laudo</source>
        <translation>con el informe</translation>
    </message>
    <message>
        <source>A exclusão anterior ainda está terminando. Tente de novo em instantes.</source>
        <translation>La eliminación anterior todavía está terminando. Inténtelo de nuevo en unos instantes.</translation>
    </message>
    <message>
        <source>Há uma importação de exames em curso. Aguarde ela terminar para excluir.</source>
        <translation>Hay una importación de exámenes en curso. Espere a que termine para eliminar.</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Começou uma importação de exames enquanto a pergunta estava aberta. Nada foi excluído: aguarde ela terminar e exclua de novo.</source>
        <translation>Comenzó una importación de exámenes mientras la pregunta estaba abierta. No se eliminó nada: espere a que termine y elimine de nuevo.</translation>
    </message>
    <message>
        <source>Excluindo 1 exame...</source>
        <translation>Eliminando 1 examen...</translation>
    </message>
    <message>
        <source>Excluindo %1 exames...</source>
        <translation>Eliminando %1 exámenes...</translation>
    </message>
</context>
<context>
    <name>qd::app::KeyImageRoom</name>
    <message>
        <source>Exame anterior (%1)</source>
        <translation>Examen anterior (%1)</translation>
    </message>
    <message>
        <source>%1, imagem %2</source>
        <translation>%1, imagen %2</translation>
    </message>
    <message>
        <source>Exame anterior (%1), %2</source>
        <translation>Examen anterior (%1), %2</translation>
    </message>
    <message>
        <source>Abra uma série para marcar imagens-chave.</source>
        <translation>Abra una serie para marcar imágenes clave.</translation>
    </message>
    <message>
        <source>Marque a imagem-chave no plano original da série: vistas reformatadas e 3D ainda não entram como imagem-chave.</source>
        <translation>Marque la imagen clave en el plano original de la serie: las vistas reformateadas y 3D aún no entran como imagen clave.</translation>
    </message>
    <message>
        <source>Imagem %1 marcada como chave (%2 no estudo).</source>
        <translation>Imagen %1 marcada como clave (%2 en el estudio).</translation>
    </message>
    <message>
        <source>É do exame anterior: não vai com o laudo deste (Preferências › Medidas leva também).</source>
        <translation>Es del examen anterior: no va con el informe de este (Preferencias › Medidas la lleva también).</translation>
    </message>
    <message>
        <source>Passa do limite de %1 do laudo: esta não vai com ele (Preferências › Medidas).</source>
        <translation>Supera el límite de %1 del informe: esta no va con él (Preferencias › Medidas).</translation>
    </message>
    <message>
        <source>Imagem %1 deixou de ser chave.</source>
        <translation>La imagen %1 dejó de ser clave.</translation>
    </message>
</context>
<context>
    <name>qd::app::LaunchOpener</name>
    <message>
        <source>Abrir exame do RIS</source>
        <translation>Abrir examen del RIS</translation>
    </message>
    <message>
        <source>Laudos do portal do paciente disponíveis em Arquivo › Laudos do portal do paciente.</source>
        <translation>Informes del portal del paciente disponibles en Archivo › Informes del portal del paciente.</translation>
    </message>
    <message>
        <source>Este exame já está sendo baixado; ele abre assim que terminar.</source>
        <translation>Este examen ya se está descargando; se abre en cuanto termine.</translation>
    </message>
    <message>
        <source>Baixando o exame do RIS...</source>
        <translation>Descargando el examen del RIS...</translation>
    </message>
    <message>
        <source>Conectando ao PACS...</source>
        <translation>Conectando al PACS...</translation>
    </message>
    <message>
        <source>Baixando o exame do PACS...</source>
        <translation>Descargando el examen del PACS...</translation>
    </message>
    <message>
        <source>Baixando o exame do PACS: %1/%2 imagens</source>
        <translation>Descargando el examen del PACS: %1/%2 imágenes</translation>
    </message>
    <message numerus="yes">
        <source>%n imagem(ns) baixada(s) do PACS</source>
        <translation>
            <numerusform>%n imagen descargada del PACS</numerusform>
            <numerusform>%n imágenes descargadas del PACS</numerusform>
        </translation>
    </message>
    <message>
        <source>Esses exames já estão na fila de download do RIS.</source>
        <translation>Estos exámenes ya están en la cola de descarga del RIS.</translation>
    </message>
    <message>
        <source>Baixando exames do RIS para a lista: %1 de %2...</source>
        <translation>Descargando exámenes del RIS a la lista: %1 de %2...</translation>
    </message>
    <message>
        <source>Exames do RIS na lista: %1 de %2. %3 não baixaram; tente de novo pelo RIS.</source>
        <translation>Exámenes del RIS en la lista: %1 de %2. %3 no se descargaron; inténtelo de nuevo desde el RIS.</translation>
    </message>
    <message>
        <source>Exames do RIS na lista: %1 de %2.</source>
        <translation>Exámenes del RIS en la lista: %1 de %2.</translation>
    </message>
    <message>
        <source>Não foi possível conferir no PACS da clínica</source>
        <translation>No se pudo verificar en el PACS de la clínica</translation>
    </message>
    <message numerus="yes">
        <source>Importando %n imagem(ns) nova(s) do PACS...</source>
        <translation>
            <numerusform>Importando %n imagen nueva del PACS...</numerusform>
            <numerusform>Importando %n imágenes nuevas del PACS...</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qd::app::LayoutPicker</name>
    <message>
        <source>Quadros</source>
        <translation>Cuadros</translation>
    </message>
    <message>
        <source>Assimétricos</source>
        <translation>Asimétricos</translation>
    </message>
    <message>
        <source>Protocolos de exibição...</source>
        <translation>Protocolos de visualización...</translation>
    </message>
</context>
<context>
    <name>qd::app::LoginDialog</name>
    <message>
        <source>Entre para usar o %1</source>
        <translation>Inicie sesión para usar %1</translation>
    </message>
    <message>
        <source>Use a conta do Google cadastrada pela Brennic. O navegador abre para você entrar e depois é só voltar para cá.</source>
        <translation>Use la cuenta de Google registrada por Brennic. El navegador se abre para que inicie sesión; después solo vuelva aquí.</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Entrar com o Google</source>
        <translation>Iniciar sesión con Google</translation>
    </message>
    <message>
        <source>Versão %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>Esperando o navegador…</source>
        <translation>Esperando al navegador…</translation>
    </message>
    <message>
        <source>Termine o login no navegador. Se ele não abriu, clique de novo.</source>
        <translation>Termine de iniciar sesión en el navegador. Si no se abrió, haga clic de nuevo.</translation>
    </message>
</context>
<context>
    <name>qd::app::MainWindow</name>
    <message>
        <source>Faltou memória para concluir a última ação, que foi interrompida. Feche outras séries ou programas e tente de novo.</source>
        <translation>Memoria insuficiente: la última acción se interrumpió antes de terminar. Cierre otras series o programas e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>A última ação falhou e foi interrompida. O exame continua aberto; o erro ficou registrado para a equipe.</source>
        <translation>La última acción falló y se interrumpió. El examen sigue abierto; el error quedó registrado para el equipo.</translation>
    </message>
    <message>
        <source>monitor %1</source>
        <translation>monitor %1</translation>
    </message>
    <message>
        <source>Não foi possível preparar a pasta de trabalho do arquivo compactado.</source>
        <translation>No se pudo preparar la carpeta de trabajo del archivo comprimido.</translation>
    </message>
    <message>
        <source>Preparando o exame...</source>
        <translation>Preparando el examen...</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo compactado: %1.</source>
        <translation>No se pudo abrir el archivo comprimido: %1.</translation>
    </message>
    <message>
        <source>O 3D cinematográfico só mostra TC; esta série fica nos quadros comuns.</source>
        <translation>El 3D cinematográfico solo muestra TC; esta serie queda en los cuadros comunes.</translation>
    </message>
    <message>
        <source>Fusão
/
Subtração</source>
        <translation>Fusión
/
Sustracción</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>Abrir exame (.zip, DICOMDIR ou arquivos)...</source>
        <translation>Abrir examen (.zip, DICOMDIR o archivos)...</translation>
    </message>
    <message>
        <source>Abrir pasta...</source>
        <translation>Abrir carpeta...</translation>
    </message>
    <message>
        <source>Importar pasta ou CD para o banco...</source>
        <translation>Importar carpeta o CD a la base de datos...</translation>
    </message>
    <message>
        <source>Laudos do portal do paciente</source>
        <translation>Informes del portal del paciente</translation>
    </message>
    <message>
        <source>Disponível quando o exame é aberto pelo RIS ou portal com os laudos do paciente</source>
        <translation>Disponible cuando el examen se abre desde el RIS o un portal con los informes del paciente</translation>
    </message>
    <message>
        <source>Importar .zip ou .rar para o banco...</source>
        <translation>Importar .zip o .rar a la base de datos...</translation>
    </message>
    <message>
        <source>Importar arquivo compactado</source>
        <translation>Importar archivo comprimido</translation>
    </message>
    <message>
        <source>Enviar imagem para o laudo (RIS)</source>
        <translation>Enviar imagen al informe (RIS)</translation>
    </message>
    <message>
        <source>Excluir estudo selecionado do banco...</source>
        <translation>Eliminar el estudio seleccionado de la base de datos...</translation>
    </message>
    <message>
        <source>Atualizar exame do RIS/PACS</source>
        <translation>Actualizar examen desde RIS/PACS</translation>
    </message>
    <message>
        <source>Buscar no PACS...</source>
        <translation>Buscar en el PACS...</translation>
    </message>
    <message>
        <source>Worklist (exames agendados)...</source>
        <translation>Lista de trabajo (exámenes programados)...</translation>
    </message>
    <message>
        <source>Enviar estudo selecionado para PACS...</source>
        <translation>Enviar el estudio seleccionado al PACS...</translation>
    </message>
    <message>
        <source>Enviar ao PACS</source>
        <translation>Enviar al PACS</translation>
    </message>
    <message>
        <source>Imagem ativa</source>
        <translation>Imagen activa</translation>
    </message>
    <message>
        <source>Segunda opinião</source>
        <translation>Segunda opinión</translation>
    </message>
    <message>
        <source>Pedir segunda opinião...</source>
        <translation>Pedir segunda opinión...</translation>
    </message>
    <message>
        <source>Configurar rede DICOM...</source>
        <translation>Configurar red DICOM...</translation>
    </message>
    <message>
        <source>Rotinas de encaminhamento DICOM...</source>
        <translation>Reglas de enrutamiento DICOM...</translation>
    </message>
    <message>
        <source>Envios pendentes ao PACS...</source>
        <translation>Envíos pendientes al PACS...</translation>
    </message>
    <message>
        <source>Laudo do estudo aberto...</source>
        <translation>Informe del estudio abierto...</translation>
    </message>
    <message>
        <source>Abrir o laudo do exame aberto</source>
        <translation>Abrir el informe del examen abierto</translation>
    </message>
    <message>
        <source>Modelos de laudo (frases e máscaras)...</source>
        <translation>Plantillas de informe (frases y máscaras)...</translation>
    </message>
    <message>
        <source>Rascunho do Sovra no laudo</source>
        <translation>Borrador de Sovra en el informe</translation>
    </message>
    <message>
        <source>Revisar rascunho</source>
        <translation>Revisar borrador</translation>
    </message>
    <message>
        <source>Histórico do laudo...</source>
        <translation>Historial del informe...</translation>
    </message>
    <message>
        <source>Salvar sessão de reconstrução...</source>
        <translation>Guardar sesión de reconstrucción...</translation>
    </message>
    <message>
        <source>Achado crítico</source>
        <translation>Hallazgo crítico</translation>
    </message>
    <message>
        <source>Registrar achado crítico...</source>
        <translation>Registrar hallazgo crítico...</translation>
    </message>
    <message>
        <source>Filme: imprimir ou salvar PDF...</source>
        <translation>Película: imprimir o guardar PDF...</translation>
    </message>
    <message>
        <source>Anonimizar estudo selecionado...</source>
        <translation>Anonimizar el estudio seleccionado...</translation>
    </message>
    <message>
        <source>Ensino</source>
        <translation>Docencia</translation>
    </message>
    <message>
        <source>Salvar como caso de ensino...</source>
        <translation>Guardar como caso docente...</translation>
    </message>
    <message>
        <source>Pesquisar casos nos laudos...</source>
        <translation>Buscar casos en los informes...</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Imagem atual (PNG ou JPEG)...</source>
        <translation>Imagen actual (PNG o JPEG)...</translation>
    </message>
    <message>
        <source>Série como imagens...</source>
        <translation>Serie como imágenes...</translation>
    </message>
    <message>
        <source>Imagens-chave da série...</source>
        <translation>Imágenes clave de la serie...</translation>
    </message>
    <message>
        <source>Série como filme (MP4 ou AVI)...</source>
        <translation>Serie como vídeo (MP4 o AVI)...</translation>
    </message>
    <message>
        <source>Vídeo da lesão...</source>
        <translation>Vídeo de la lesión...</translation>
    </message>
    <message>
        <source>Estudo para CD ou pendrive (DICOMDIR)...</source>
        <translation>Estudio a CD o memoria USB (DICOMDIR)...</translation>
    </message>
    <message>
        <source>Modelo dos laudos em PDF (logo e dados da clínica)...</source>
        <translation>Plantilla de los informes en PDF (logotipo y datos de la clínica)...</translation>
    </message>
    <message>
        <source>Preferências...</source>
        <translation>Preferencias...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Abrir exame</source>
        <translation>Abrir examen</translation>
    </message>
    <message>
        <source>Abrir pasta com DICOM</source>
        <translation>Abrir carpeta con DICOM</translation>
    </message>
    <message>
        <source>Importar pasta ou CD com DICOM</source>
        <translation>Importar carpeta o CD con DICOM</translation>
    </message>
    <message>
        <source>Banco de estudos</source>
        <translation>Base de datos de estudios</translation>
    </message>
    <message>
        <source>Rede DICOM (PACS)</source>
        <translation>Red DICOM (PACS)</translation>
    </message>
    <message>
        <source>Séries do protocolo: escolher quais séries abrem sozinhas nos quadros</source>
        <translation>Series del protocolo: elegir qué series se abren solas en los cuadros</translation>
    </message>
    <message>
        <source>Exame anterior</source>
        <translation>Examen anterior</translation>
    </message>
    <message>
        <source>Próximo exame</source>
        <translation>Examen siguiente</translation>
    </message>
    <message>
        <source>Este é o primeiro exame da lista.</source>
        <translation>Este es el primer examen de la lista.</translation>
    </message>
    <message>
        <source>Este é o último exame da lista.</source>
        <translation>Este es el último examen de la lista.</translation>
    </message>
    <message>
        <source>Recolher o painel</source>
        <translation>Contraer el panel</translation>
    </message>
    <message>
        <source>Ordenar</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Lista</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Miniaturas</source>
        <translation>Miniaturas</translation>
    </message>
    <message>
        <source>Abrir o painel de séries</source>
        <translation>Abrir el panel de series</translation>
    </message>
    <message>
        <source>Séries</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Selecione um exame na lista.</source>
        <translation>Seleccione un examen de la lista.</translation>
    </message>
    <message>
        <source>Buscar PACS</source>
        <translation>Buscar PACS</translation>
    </message>
    <message>
        <source>Consultar e baixar exames do PACS</source>
        <translation>Consultar y descargar exámenes del PACS</translation>
    </message>
    <message>
        <source>Recentes</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>Exames abertos recentemente</source>
        <translation>Exámenes abiertos recientemente</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Importar exames para o banco (pasta, CD, .zip)</source>
        <translation>Importar exámenes a la base de datos (carpeta, CD, .zip)</translation>
    </message>
    <message>
        <source>Gravar CD/DVD</source>
        <translation>Grabar CD/DVD</translation>
    </message>
    <message>
        <source>Gravar o exame selecionado em CD ou DVD</source>
        <translation>Grabar el examen seleccionado en CD o DVD</translation>
    </message>
    <message>
        <source>DICOM Print</source>
        <translation>DICOM Print</translation>
    </message>
    <message>
        <source>Imprimir filme ou salvar PDF do exame selecionado</source>
        <translation>Imprimir película o guardar PDF del examen seleccionado</translation>
    </message>
    <message>
        <source>Anonimizar</source>
        <translation>Anonimizar</translation>
    </message>
    <message>
        <source>Anonimizar o exame selecionado</source>
        <translation>Anonimizar el examen seleccionado</translation>
    </message>
    <message>
        <source>Enviar DICOM</source>
        <translation>Enviar DICOM</translation>
    </message>
    <message>
        <source>Enviar o exame selecionado para um PACS</source>
        <translation>Enviar el examen seleccionado a un PACS</translation>
    </message>
    <message>
        <source>Atualizar</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Recarregar a lista (e buscar séries novas do exame selecionado no PACS)</source>
        <translation>Recargar la lista (y buscar series nuevas del examen seleccionado en el PACS)</translation>
    </message>
    <message>
        <source>Configurações</source>
        <translation>Configuración</translation>
    </message>
    <message numerus="yes">
        <source>%n série(s) nova(s) baixada(s) do PACS.</source>
        <translation>
            <numerusform>%n serie nueva descargada del PACS.</numerusform>
            <numerusform>%n series nuevas descargadas del PACS.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Estudo atualizado do PACS: %n série(s) nova(s).</source>
        <translation>
            <numerusform>Estudio actualizado desde el PACS: %n serie nueva.</numerusform>
            <numerusform>Estudio actualizado desde el PACS: %n series nuevas.</numerusform>
        </translation>
    </message>
    <message>
        <source>Estudo atualizado do PACS: nenhuma série nova.</source>
        <translation>Estudio actualizado desde el PACS: ninguna serie nueva.</translation>
    </message>
    <message>
        <source>Estudo atualizado do PACS: nenhuma imagem recebida.</source>
        <translation>Estudio actualizado desde el PACS: no se recibió ninguna imagen.</translation>
    </message>
    <message>
        <source>Quadro sem imagem.</source>
        <translation>Cuadro sin imagen.</translation>
    </message>
    <message>
        <source>Carga da série cancelada.</source>
        <translation>Carga de la serie cancelada.</translation>
    </message>
    <message>
        <source>A série não pôde ser carregada.</source>
        <translation>No se pudo cargar la serie.</translation>
    </message>
    <message>
        <source>O quadro mudou durante a carga.</source>
        <translation>El cuadro cambió durante la carga.</translation>
    </message>
    <message>
        <source>Carregando a série da subtração...</source>
        <translation>Cargando la serie de la sustracción...</translation>
    </message>
    <message>
        <source>Não deu para subtrair essas séries.</source>
        <translation>No se pudieron sustraer estas series.</translation>
    </message>
    <message>
        <source>Subtração pronta, em camada sobre a série original: %1. Janela › &quot;Janelar a camada da frente&quot; (Alt+W) escolhe qual das duas o arraste janela.</source>
        <translation>Sustracción lista, en capa sobre la serie original: %1. Ventana › &quot;Ventanear la capa frontal&quot; (Alt+W) elige cuál de las dos ventanea el arrastre.</translation>
    </message>
    <message>
        <source>Abra primeiro uma série neste quadro; depois arraste a outra para as camadas.</source>
        <translation>Abra primero una serie en este cuadro; después arrastre la otra a las capas.</translation>
    </message>
    <message>
        <source>Adicionar como camada</source>
        <translation>Añadir como capa</translation>
    </message>
    <message>
        <source>Fusão</source>
        <translation>Fusión</translation>
    </message>
    <message>
        <source>Sobrepor como camada colorida</source>
        <translation>Superponer como capa de color</translation>
    </message>
    <message>
        <source>Subtração</source>
        <translation>Sustracción</translation>
    </message>
    <message>
        <source>Comparar removendo a imagem base</source>
        <translation>Comparar eliminando la imagen base</translation>
    </message>
    <message>
        <source>Carregando %1 imagens...</source>
        <translation>Cargando %1 imágenes...</translation>
    </message>
    <message>
        <source>%1 indisponível nesta série: %2 blocos com inclinações diferentes (o volume sairia distorcido). Abra a série num layout de quadros para rolar.</source>
        <translation>%1 no disponible en esta serie: %2 bloques con inclinaciones diferentes (el volumen saldría distorsionado). Abra la serie en un diseño de cuadros para desplazarse.</translation>
    </message>
    <message>
        <source>Outra série aberta: a estação foi fechada.</source>
        <translation>Otra serie abierta: la estación se cerró.</translation>
    </message>
    <message>
        <source>O estudo não tem séries no banco.</source>
        <translation>El estudio no tiene series en la base de datos.</translation>
    </message>
    <message>
        <source>O banco de estudos não pôde ser aberto.</source>
        <translation>No se pudo abrir la base de datos de estudios.</translation>
    </message>
    <message>
        <source>Abertura interrompida: clique numa série da coluna para abrir.</source>
        <translation>Apertura interrumpida: haga clic en una serie de la columna para abrirla.</translation>
    </message>
    <message>
        <source>Abrindo o exame...</source>
        <translation>Abriendo el examen...</translation>
    </message>
    <message>
        <source>Selecione um estudo no banco para enviar.</source>
        <translation>Seleccione un estudio de la base de datos para enviar.</translation>
    </message>
    <message>
        <source>Abra o exame pelo botão do RIS para enviar imagens ao laudo dele.</source>
        <translation>Abra el examen con el botón del RIS para enviar imágenes a su informe.</translation>
    </message>
    <message>
        <source>Esta imagem não é do paciente do exame %1, aberto pelo RIS: ela não vai para o laudo dele.</source>
        <translation>Esta imagen no es del paciente del examen %1, abierto desde el RIS: no va a su informe.</translation>
    </message>
    <message>
        <source>Enviar para o laudo</source>
        <translation>Enviar al informe</translation>
    </message>
    <message>
        <source>Imagem do exame anterior (%1) vai para o laudo do exame %2. Enviar?</source>
        <translation>La imagen del examen anterior (%1) va al informe del examen %2. ¿Enviar?</translation>
    </message>
    <message>
        <source>Ela leva &quot;Exame anterior&quot; e a data gravados na imagem.</source>
        <translation>Lleva &quot;Examen anterior&quot; y la fecha grabados en la imagen.</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>O RIS está no exame %1, mas esta imagem vai para o laudo do exame %2.</source>
        <translation>El RIS está en el examen %1, pero esta imagen va al informe del examen %2.</translation>
    </message>
    <message>
        <source>Confira se é o paciente certo antes de enviar.</source>
        <translation>Compruebe que es el paciente correcto antes de enviar.</translation>
    </message>
    <message>
        <source>Enviar para o exame %1</source>
        <translation>Enviar al examen %1</translation>
    </message>
    <message>
        <source>Enviando a imagem para o laudo...</source>
        <translation>Enviando la imagen al informe...</translation>
    </message>
    <message>
        <source>Imagem enviada para o RIS.</source>
        <translation>Imagen enviada al RIS.</translation>
    </message>
    <message>
        <source>Exame aberto: clique para recolher ou mostrar as séries</source>
        <translation>Examen abierto: haga clic para contraer o mostrar las series</translation>
    </message>
    <message>
        <source>Clique para comparar lado a lado com o exame atual (Ctrl+Shift+C compara com o mais recente)</source>
        <translation>Haga clic para comparar lado a lado con el examen actual (Ctrl+Shift+C compara con el más reciente)</translation>
    </message>
    <message>
        <source>Exame anterior · %1</source>
        <translation>Examen anterior · %1</translation>
    </message>
    <message>
        <source>Saia do MPR/3D (Alt+1) para abrir séries em outros quadros.</source>
        <translation>Salga del MPR/3D (Alt+1) para abrir series en otros cuadros.</translation>
    </message>
    <message>
        <source>Não há quadro livre: o layout já está no máximo (3×4).</source>
        <translation>No hay cuadro libre: el diseño ya está en el máximo (3×4).</translation>
    </message>
    <message>
        <source>Abra primeiro uma série do exame atual.</source>
        <translation>Abra primero una serie del examen actual.</translation>
    </message>
    <message>
        <source>O exame anterior não tem séries no banco.</source>
        <translation>El examen anterior no tiene series en la base de datos.</translation>
    </message>
    <message>
        <source>Comparando com o exame de %1: a rolagem de um lado move o outro.</source>
        <translation>Comparando con el examen del %1: el desplazamiento de un lado mueve el otro.</translation>
    </message>
    <message>
        <source>Esta função ainda não está disponível nesta versão do Orvane Pro.</source>
        <translation>Esta función todavía no está disponible en esta versión de Orvane Pro.</translation>
    </message>
    <message>
        <source>Na fila: %1 Começa quando terminar: %2</source>
        <translation>En cola: %1 Empieza cuando termine: %2</translation>
    </message>
    <message>
        <source>Para a tarefa em andamento</source>
        <translation>Detiene la tarea en curso</translation>
    </message>
    <message>
        <source>Rolar fatias (arrastar)</source>
        <translation>Desplazar cortes (arrastrar)</translation>
    </message>
    <message>
        <source>Janela/Nível</source>
        <translation>Ventana/Nivel</translation>
    </message>
    <message>
        <source>Mover</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Distância</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Ângulo</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>ROI retângulo</source>
        <translation>ROI rectangular</translation>
    </message>
    <message>
        <source>ROI elipse</source>
        <translation>ROI elíptica</translation>
    </message>
    <message>
        <source>Cruz (MPR)</source>
        <translation>Cruz (MPR)</translation>
    </message>
    <message>
        <source>Girar (oblíquo)</source>
        <translation>Rotar (oblicuo)</translation>
    </message>
    <message>
        <source>Giro 3D: arraste para inclinar o corte (do axial para o sagital ou o coronal)</source>
        <translation>Giro 3D: arrastre para inclinar el corte (del axial hacia el sagital o el coronal)</translation>
    </message>
    <message>
        <source>Curva (MPR curvo)</source>
        <translation>Curva (MPR curvo)</translation>
    </message>
    <message>
        <source>Centro do vaso (CPR vascular: clique nos planos do MPR, Enter conclui)</source>
        <translation>Línea central del vaso (CPR vascular: haga clic en los planos del MPR, Enter termina)</translation>
    </message>
    <message>
        <source>ROI polígono (duplo clique ou Enter fecha)</source>
        <translation>ROI poligonal (doble clic o Enter la cierra)</translation>
    </message>
    <message>
        <source>ROI à mão livre</source>
        <translation>ROI a mano alzada</translation>
    </message>
    <message>
        <source>Seta</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Texto na imagem</source>
        <translation>Texto en la imagen</translation>
    </message>
    <message>
        <source>Região 3D (volume em cm³)</source>
        <translation>Región 3D (volumen en cm³)</translation>
    </message>
    <message>
        <source>Nódulo pulmonar com 1 clique (eixos, volume, tipo e Lung-RADS)</source>
        <translation>Nódulo pulmonar con 1 clic (ejes, volumen, tipo y Lung-RADS)</translation>
    </message>
    <message>
        <source>Girar a imagem (arrastar)</source>
        <translation>Rotar la imagen (arrastrar)</translation>
    </message>
    <message>
        <source>TA-GT (perpendiculares B e C sobre a base A)</source>
        <translation>TA-GT (perpendiculares B y C sobre la base A)</translation>
    </message>
    <message>
        <source>Círculo (centro e borda, com diâmetro)</source>
        <translation>Círculo (centro y borde, con diámetro)</translation>
    </message>
    <message>
        <source>Elipse com ângulo (arraste as pontas dos braços pela borda)</source>
        <translation>Elipse con ángulo (arrastre las puntas de los brazos por el borde)</translation>
    </message>
    <message>
        <source>Rotulagem da coluna (arraste do primeiro ao último nível)</source>
        <translation>Etiquetado de la columna (arrastre del primer al último nivel)</translation>
    </message>
    <message>
        <source>Ângulo de Cobb (arraste uma linha, depois a outra)</source>
        <translation>Ángulo de Cobb (arrastre una línea y después la otra)</translation>
    </message>
    <message>
        <source>Bidirecional (eixo longo e eixo curto perpendicular)</source>
        <translation>Bidireccional (eje largo y eje corto perpendicular)</translation>
    </message>
    <message>
        <source>Comprimento livre (desenhe a linha ou curva)</source>
        <translation>Longitud libre (dibuje la línea o curva)</translation>
    </message>
    <message>
        <source>Medir (medida inteligente)</source>
        <translation>Medir (medición inteligente)</translation>
    </message>
    <message>
        <source>&amp;Ferramentas</source>
        <translation>&amp;Herramientas</translation>
    </message>
    <message>
        <source>Medida inteligente</source>
        <translation>Medición inteligente</translation>
    </message>
    <message>
        <source>Zura CT/RM</source>
        <translation>Zura TC/RM</translation>
    </message>
    <message>
        <source>Ligar Zura</source>
        <translation>Activar Zura</translation>
    </message>
    <message>
        <source>Apagar medida selecionada (ou a última da imagem)</source>
        <translation>Borrar la medida seleccionada (o la última de la imagen)</translation>
    </message>
    <message>
        <source>Criar nova série...</source>
        <translation>Crear nueva serie...</translation>
    </message>
    <message>
        <source>Tolerância da região 3D...</source>
        <translation>Tolerancia de la región 3D...</translation>
    </message>
    <message>
        <source>Limpar região 3D</source>
        <translation>Borrar región 3D</translation>
    </message>
    <message>
        <source>Corrigir a região 3D (pincel e borracha)</source>
        <translation>Corregir la región 3D (pincel y borrador)</translation>
    </message>
    <message>
        <source>Imagens-chave</source>
        <translation>Imágenes clave</translation>
    </message>
    <message>
        <source>Marcar imagem-chave</source>
        <translation>Marcar imagen clave</translation>
    </message>
    <message>
        <source>Apagar todas as medidas</source>
        <translation>Borrar todas las medidas</translation>
    </message>
    <message>
        <source>Abdome</source>
        <translation>Abdomen</translation>
    </message>
    <message>
        <source>Neuro e PET</source>
        <translation>Neuro y PET</translation>
    </message>
    <message>
        <source>Osteoarticular</source>
        <translation>Osteoarticular</translation>
    </message>
    <message>
        <source>Oncologia e radioterapia</source>
        <translation>Oncología y radioterapia</translation>
    </message>
    <message>
        <source>Imagem e reconstrução</source>
        <translation>Imagen y reconstrucción</translation>
    </message>
    <message>
        <source>Estações desta área</source>
        <translation>Estaciones de esta área</translation>
    </message>
    <message>
        <source>Coluna</source>
        <translation>Columna</translation>
    </message>
    <message>
        <source>Opções da rotulagem da coluna...</source>
        <translation>Opciones del etiquetado de la columna...</translation>
    </message>
    <message>
        <source>Referências pediátricas de órgãos...</source>
        <translation>Referencias pediátricas de órganos...</translation>
    </message>
    <message>
        <source>Buscar qualquer função...</source>
        <translation>Buscar cualquier función...</translation>
    </message>
    <message>
        <source>&amp;Janela</source>
        <translation>Ve&amp;ntana</translation>
    </message>
    <message>
        <source>&amp;Projeção</source>
        <translation>&amp;Proyección</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>C&amp;ine</source>
        <translation>C&amp;ine</translation>
    </message>
    <message>
        <source>F&amp;usão</source>
        <translation>F&amp;usión</translation>
    </message>
    <message>
        <source>Protocolos de exibição</source>
        <translation>Protocolos de visualización</translation>
    </message>
    <message>
        <source>Em breve nesta versão</source>
        <translation>Próximamente en esta versión</translation>
    </message>
    <message>
        <source>Aju&amp;da</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>de Medir (Preferências › Atalhos)</source>
        <translation>de Medir (Preferencias › Atajos)</translation>
    </message>
    <message>
        <source>Medida inteligente ligada: atalho %1; %2 desfaz a última medida.</source>
        <translation>Medición inteligente activada: atajo %1; %2 deshace la última medida.</translation>
    </message>
    <message>
        <source>Medida inteligente desligada.</source>
        <translation>Medición inteligente desactivada.</translation>
    </message>
    <message>
        <source>&amp;Exibir</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>Restaurar quadro</source>
        <translation>Restablecer cuadro</translation>
    </message>
    <message>
        <source>Inverter cores</source>
        <translation>Invertir colores</translation>
    </message>
    <message>
        <source>Espelhar na horizontal</source>
        <translation>Voltear horizontalmente</translation>
    </message>
    <message>
        <source>Espelhar na vertical</source>
        <translation>Voltear verticalmente</translation>
    </message>
    <message>
        <source>Girar 90° à esquerda</source>
        <translation>Rotar 90° a la izquierda</translation>
    </message>
    <message>
        <source>Girar 90° à direita</source>
        <translation>Rotar 90° a la derecha</translation>
    </message>
    <message>
        <source>Axial</source>
        <translation>Axial</translation>
    </message>
    <message>
        <source>Sagital</source>
        <translation>Sagital</translation>
    </message>
    <message>
        <source>Coronal</source>
        <translation>Coronal</translation>
    </message>
    <message>
        <source>Orientação: %1</source>
        <translation>Orientación: %1</translation>
    </message>
    <message>
        <source>Série anterior</source>
        <translation>Serie anterior</translation>
    </message>
    <message>
        <source>Próxima série</source>
        <translation>Serie siguiente</translation>
    </message>
    <message>
        <source>Buscar série na coluna</source>
        <translation>Buscar serie en la columna</translation>
    </message>
    <message>
        <source>Copiar imagem</source>
        <translation>Copiar imagen</translation>
    </message>
    <message>
        <source>Mostrar informações na imagem</source>
        <translation>Mostrar información en la imagen</translation>
    </message>
    <message>
        <source>Lista de estudos</source>
        <translation>Lista de estudios</translation>
    </message>
    <message>
        <source>Exames com achado crítico primeiro</source>
        <translation>Exámenes con hallazgo crítico primero</translation>
    </message>
    <message>
        <source>Exames por prioridade e prazo primeiro</source>
        <translation>Exámenes por prioridad y plazo primero</translation>
    </message>
    <message>
        <source>Só exames atrasados e vencendo</source>
        <translation>Solo exámenes atrasados y por vencer</translation>
    </message>
    <message>
        <source>Ir para a lista de exames</source>
        <translation>Ir a la lista de exámenes</translation>
    </message>
    <message>
        <source>Próximo exame da lista</source>
        <translation>Examen siguiente de la lista</translation>
    </message>
    <message>
        <source>Exame anterior da lista</source>
        <translation>Examen anterior de la lista</translation>
    </message>
    <message>
        <source>Layout %1 × %2</source>
        <translation>Diseño %1 × %2</translation>
    </message>
    <message>
        <source>Layout 1 grande + 2 à direita</source>
        <translation>Diseño 1 grande + 2 a la derecha</translation>
    </message>
    <message>
        <source>Layout 2 à esquerda + 1 grande</source>
        <translation>Diseño 2 a la izquierda + 1 grande</translation>
    </message>
    <message>
        <source>Layout 1 grande em cima + 3 embaixo</source>
        <translation>Diseño 1 grande arriba + 3 abajo</translation>
    </message>
    <message>
        <source>Layout 1 grande + 3 à direita</source>
        <translation>Diseño 1 grande + 3 a la derecha</translation>
    </message>
    <message>
        <source>Layout 1 grande em cima + 2 embaixo</source>
        <translation>Diseño 1 grande arriba + 2 abajo</translation>
    </message>
    <message>
        <source>Layout 2 em cima + 1 grande embaixo</source>
        <translation>Diseño 2 arriba + 1 grande abajo</translation>
    </message>
    <message>
        <source>Layout 2×2 com a coluna da esquerda larga</source>
        <translation>Diseño 2×2 con la columna izquierda ancha</translation>
    </message>
    <message>
        <source>Layout 2×2 com a coluna da direita larga</source>
        <translation>Diseño 2×2 con la columna derecha ancha</translation>
    </message>
    <message>
        <source>MPR: axial, coronal e sagital</source>
        <translation>MPR: axial, coronal y sagital</translation>
    </message>
    <message>
        <source>MPR + 3D</source>
        <translation>MPR + 3D</translation>
    </message>
    <message>
        <source>3D (volume rendering)</source>
        <translation>3D (renderizado de volumen)</translation>
    </message>
    <message>
        <source>3D cinematográfico (TC)</source>
        <translation>3D cinematográfico (TC)</translation>
    </message>
    <message>
        <source>Voltar aos planos ortogonais (desfaz o oblíquo)</source>
        <translation>Volver a los planos ortogonales (deshace el oblicuo)</translation>
    </message>
    <message>
        <source>Sincronizar fatias do mesmo estudo</source>
        <translation>Sincronizar cortes del mismo estudio</translation>
    </message>
    <message>
        <source>Linhas de referência</source>
        <translation>Líneas de referencia</translation>
    </message>
    <message>
        <source>Sincronizar janela/nível entre os quadros</source>
        <translation>Sincronizar ventana/nivel entre los cuadros</translation>
    </message>
    <message>
        <source>Propagar ajustes entre séries</source>
        <translation>Propagar ajustes entre series</translation>
    </message>
    <message>
        <source>Comparar com o exame anterior</source>
        <translation>Comparar con el examen anterior</translation>
    </message>
    <message>
        <source>Medir no anterior (medida do exame atual)</source>
        <translation>Medir en el anterior (medida del examen actual)</translation>
    </message>
    <message>
        <source>Modo anônimo (anonimização dos dados dos pacientes)</source>
        <translation>Modo anónimo (anonimización de los datos de los pacientes)</translation>
    </message>
    <message>
        <source>Modo anônimo: nome fictício no lugar do paciente e clínica genérica, em todos os exames abertos até desligar. Os dados do exame não mudam.</source>
        <translation>Modo anónimo: nombre ficticio en lugar del paciente y clínica genérica, en todos los exámenes abiertos hasta desactivarlo. Los datos del examen no cambian.</translation>
    </message>
    <message>
        <source>Modo anônimo ligado: paciente e clínica fictícios em todos os exames.</source>
        <translation>Modo anónimo activado: paciente y clínica ficticios en todos los exámenes.</translation>
    </message>
    <message>
        <source>Mostrar overlay DICOM (60xx)</source>
        <translation>Mostrar superposición DICOM (60xx)</translation>
    </message>
    <message>
        <source>Abrir janela em outro monitor</source>
        <translation>Abrir ventana en otro monitor</translation>
    </message>
    <message>
        <source>Enviar série selecionada para a outra tela</source>
        <translation>Enviar la serie seleccionada a la otra pantalla</translation>
    </message>
    <message>
        <source>Enviar estudo para a outra tela</source>
        <translation>Enviar el estudio a la otra pantalla</translation>
    </message>
    <message>
        <source>Enviar série para o monitor</source>
        <translation>Enviar serie al monitor</translation>
    </message>
    <message>
        <source>Nenhum outro monitor</source>
        <translation>Ningún otro monitor</translation>
    </message>
    <message>
        <source>Lista local numa janela própria (para outra tela)</source>
        <translation>Lista local en una ventana propia (para otra pantalla)</translation>
    </message>
    <message>
        <source>Tags DICOM da imagem...</source>
        <translation>Etiquetas DICOM de la imagen...</translation>
    </message>
    <message>
        <source>A orientação precisa de uma série com várias imagens (fora do MPR).</source>
        <translation>La orientación necesita una serie con varias imágenes (fuera del MPR).</translation>
    </message>
    <message>
        <source>%1 indisponível nesta série: %2 blocos com inclinações diferentes (o volume sairia distorcido).</source>
        <translation>%1 no disponible en esta serie: %2 bloques con inclinaciones diferentes (el volumen saldría distorsionado).</translation>
    </message>
    <message>
        <source>Reconstrução</source>
        <translation>Reconstrucción</translation>
    </message>
    <message>
        <source>Faltou memória para carregar a série. Feche outras séries ou programas e tente de novo.</source>
        <translation>Memoria insuficiente para cargar la serie. Cierre otras series o programas e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Adicionando o exame à lista de estudos...</source>
        <translation>Añadiendo el examen a la lista de estudios...</translation>
    </message>
    <message>
        <source>Abrindo no layout %1×%2 (%3)</source>
        <translation>Abriendo en el diseño %1×%2 (%3)</translation>
    </message>
    <message>
        <source>Abrindo na estação %1 (%2)</source>
        <translation>Abriendo en la estación %1 (%2)</translation>
    </message>
    <message>
        <source>%1: &lt;a href=&quot;estacao-pronta&quot;&gt;abrir na estação %2&lt;/a&gt; (%3)</source>
        <translation>%1: &lt;a href=&quot;estacao-pronta&quot;&gt;abrir en la estación %2&lt;/a&gt; (%3)</translation>
    </message>
    <message>
        <source>Série %1</source>
        <translation>Serie %1</translation>
    </message>
    <message>
        <source>1 imagem</source>
        <translation>1 imagen</translation>
    </message>
    <message>
        <source>%1 imagens</source>
        <translation>%1 imágenes</translation>
    </message>
    <message>
        <source> · 4D %1 fases</source>
        <translation> · 4D %1 fases</translation>
    </message>
    <message>
        <source>Rotulagem da coluna</source>
        <translation>Etiquetado de la columna</translation>
    </message>
    <message>
        <source>Cervical (C2–C7)</source>
        <translation>Cervical (C2–C7)</translation>
    </message>
    <message>
        <source>Torácica (T1–T12)</source>
        <translation>Torácica (T1–T12)</translation>
    </message>
    <message>
        <source>Lombar (L1–L5 e S1)</source>
        <translation>Lumbar (L1–L5 y S1)</translation>
    </message>
    <message>
        <source>Região:</source>
        <translation>Región:</translation>
    </message>
    <message>
        <source>Automático: arraste do primeiro ao último nível</source>
        <translation>Automático: arrastre del primer al último nivel</translation>
    </message>
    <message>
        <source>Manual: um clique em cada nível, na ordem</source>
        <translation>Manual: un clic en cada nivel, en orden</translation>
    </message>
    <message>
        <source>Posicionamento:</source>
        <translation>Posicionamiento:</translation>
    </message>
    <message>
        <source>Faça no sagital ou coronal; nos cortes axiais o nível aparece no canto da imagem. Depois, arraste cada ponto para ajustar.</source>
        <translation>Hágalo en el sagital o el coronal; en los cortes axiales el nivel aparece en la esquina de la imagen. Después, arrastre cada punto para ajustarlo.</translation>
    </message>
    <message>
        <source>Marcar os níveis sozinho ao abrir o sagital de um exame de coluna</source>
        <translation>Marcar los niveles automáticamente al abrir el sagital de un examen de columna</translation>
    </message>
    <message>
        <source>Tema claro</source>
        <translation>Tema claro</translation>
    </message>
    <message>
        <source>Barras, painéis, lista de exames, Preferências e laudo em fundo claro. Os quadros das imagens, as miniaturas e os textos sobre a imagem ficam como estão, no preto. Troca na hora; o escuro é o padrão. Também em Preferências › Telas e Janelas.</source>
        <translation>Barras, paneles, lista de exámenes, Preferencias e informe con fondo claro. Los cuadros de las imágenes, las miniaturas y los textos sobre la imagen quedan como están, en negro. Cambia al instante; el oscuro es el predeterminado. También en Preferencias › Pantallas y Ventanas.</translation>
    </message>
    <message>
        <source>Procurar atualizações...</source>
        <translation>Buscar actualizaciones...</translation>
    </message>
    <message>
        <source>Atalhos de teclado e mouse</source>
        <translation>Atajos de teclado y ratón</translation>
    </message>
    <message>
        <source>Termo de uso do Sovra</source>
        <translation>Términos de uso de Sovra</translation>
    </message>
    <message>
        <source>Sobre o %1</source>
        <translation>Acerca de %1</translation>
    </message>
    <message>
        <source>Sincronização ligada (rolagem e zoom)</source>
        <translation>Sincronización activada (desplazamiento y zoom)</translation>
    </message>
    <message>
        <source>Sincronização desligada (rolagem e zoom)</source>
        <translation>Sincronización desactivada (desplazamiento y zoom)</translation>
    </message>
    <message>
        <source>Exames compactados (%1)</source>
        <translation>Exámenes comprimidos (%1)</translation>
    </message>
    <message>
        <source>Exames (%1 *.dcm DICOMDIR);;Todos os arquivos (*)</source>
        <translation>Exámenes (%1 *.dcm DICOMDIR);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Outro exame aberto junto: clique para recolher ou mostrar as séries</source>
        <translation>Otro examen abierto junto: haga clic para contraer o mostrar sus series</translation>
    </message>
    <message>
        <source>Outro paciente</source>
        <translation>Otro paciente</translation>
    </message>
    <message>
        <source>Outro paciente: %1</source>
        <translation>Otro paciente: %1</translation>
    </message>
    <message>
        <source>Coração e vasos</source>
        <translation>Corazón y vasos</translation>
    </message>
    <message>
        <source>Coronárias: árvore 3D, vaso esticado, coração 3D e cálcio</source>
        <translation>Coronarias: árbol 3D, vaso estirado, corazón 3D y calcio</translation>
    </message>
    <message>
        <source>Análises automáticas</source>
        <translation>Análisis automáticos</translation>
    </message>
    <message>
        <source>Colonografia por TC (colonoscopia virtual)</source>
        <translation>Colonografía por TC (colonoscopia virtual)</translation>
    </message>
    <message>
        <source>LungZ — estação pulmonar (nódulos, enfisema e vias aéreas)</source>
        <translation>LungZ — estación pulmonar (nódulos, enfisema y vías aéreas)</translation>
    </message>
    <message>
        <source>RADS</source>
        <translation>RADS</translation>
    </message>
    <message>
        <source>Laudo PI-RADS (próstata)...</source>
        <translation>Informe PI-RADS (próstata)...</translation>
    </message>
    <message>
        <source>Análise vascular (angio-TC: artérias sem osso, vaso esticado)</source>
        <translation>Análisis vascular (angio-TC: arterias sin hueso, vaso estirado)</translation>
    </message>
    <message>
        <source>Nenhum servidor PACS cadastrado: use Arquivo › Configurar rede DICOM...</source>
        <translation>Ningún servidor PACS registrado: use Archivo › Configurar red DICOM...</translation>
    </message>
    <message>
        <source>Este estudo não tem imagens no banco para enviar.</source>
        <translation>Este estudio no tiene imágenes en la base para enviar.</translation>
    </message>
    <message numerus="yes">
        <source>o exame inteiro (%n imagem(ns))</source>
        <translation>
            <numerusform>el examen entero (%n imagen)</numerusform>
            <numerusform>el examen entero (%n imágenes)</numerusform>
        </translation>
    </message>
    <message>
        <source>O 3D precisa de uma série com várias imagens no viewport ativo.</source>
        <translation>El 3D necesita una serie con varias imágenes en el visor activo.</translation>
    </message>
    <message>
        <source>Abre o próximo exame da lista de exames, na ordem e com o filtro de agora. Pula os já laudados e os que o RIS diz estar com outro médico. Com a pré-carga ligada, o seguinte vai sendo preparado enquanto você lê. Nada abre sozinho.</source>
        <translation>Abre el siguiente examen de la lista de exámenes, con el orden y el filtro actuales. Omite los ya informados y los que el RIS indica que están con otro médico. Con la precarga activada, el siguiente se prepara mientras usted lee. Nada se abre solo.</translation>
    </message>
    <message>
        <source>fila de leitura</source>
        <translation>cola de lectura</translation>
    </message>
    <message>
        <source>próximo exame</source>
        <translation>siguiente examen</translation>
    </message>
    <message>
        <source>exame seguinte</source>
        <translation>examen siguiente</translation>
    </message>
    <message>
        <source>próximo paciente</source>
        <translation>siguiente paciente</translation>
    </message>
    <message>
        <source>Volta ao exame que você leu antes pela fila, como o Voltar do navegador. Com outro exame na tela (aberto à mão), abre o exame de cima na lista. Nada abre sozinho.</source>
        <translation>Vuelve al examen que leyó antes por la cola, como el botón Atrás del navegador. Con otro examen en pantalla (abierto a mano), abre el examen de arriba en la lista. Nada se abre solo.</translation>
    </message>
    <message>
        <source>voltar um exame</source>
        <translation>volver un examen</translation>
    </message>
    <message>
        <source>exame de antes</source>
        <translation>examen anterior</translation>
    </message>
    <message>
        <source>Ainda não está neste computador: clique para baixar e comparar lado a lado</source>
        <translation>Aún no está en este equipo: haga clic para descargar y comparar lado a lado</translation>
    </message>
    <message>
        <source>Selecione um estudo no banco para anonimizar.</source>
        <translation>Seleccione un estudio en la base para anonimizar.</translation>
    </message>
    <message>
        <source>O estudo não tem imagens no banco local para anonimizar.</source>
        <translation>El estudio no tiene imágenes en la base local para anonimizar.</translation>
    </message>
    <message>
        <source>Pasta para o estudo anonimizado</source>
        <translation>Carpeta para el estudio anonimizado</translation>
    </message>
    <message>
        <source>banco local</source>
        <translation>base local</translation>
    </message>
    <message>
        <source>pasta escolhida</source>
        <translation>carpeta elegida</translation>
    </message>
    <message>
        <source>Anonimização com falhas: %1</source>
        <translation>Anonimización con fallos: %1</translation>
    </message>
    <message>
        <source>%1 imagem(ns) anonimizada(s) em %2</source>
        <translation>%1 imagen(es) anonimizada(s) en %2</translation>
    </message>
    <message>
        <source>%1 imagem(ns) anonimizada(s)</source>
        <translation>%1 imagen(es) anonimizada(s)</translation>
    </message>
    <message>
        <source>Adicionando o estudo anonimizado ao banco...</source>
        <translation>Añadiendo el estudio anonimizado a la base...</translation>
    </message>
    <message>
        <source>Anonimizando %1 imagem(ns)...</source>
        <translation>Anonimizando %1 imagen(es)...</translation>
    </message>
    <message>
        <source>MPR curvo</source>
        <translation>MPR curvo</translation>
    </message>
    <message>
        <source>Curvo: MPR curvo com cortes A·B·C (clique quantos pontos quiser)</source>
        <translation>Curvo: MPR curvo con cortes A·B·C (haga clic en tantos puntos como quiera)</translation>
    </message>
    <message>
        <source>Abra uma série no quadro ativo para ver as tags DICOM.</source>
        <translation>Abra una serie en el cuadro activo para ver sus etiquetas DICOM.</translation>
    </message>
    <message>
        <source>Medidas</source>
        <translation>Medidas</translation>
    </message>
    <message>
        <source>Painel de medidas</source>
        <translation>Panel de medidas</translation>
    </message>
    <message>
        <source>Nenhum exame visualizado ainda.</source>
        <translation>Ningún examen visualizado todavía.</translation>
    </message>
    <message>
        <source>Paciente não informado</source>
        <translation>Paciente no informado</translation>
    </message>
    <message>
        <source>Estudo sem descrição</source>
        <translation>Estudio sin descripción</translation>
    </message>
    <message>
        <source>Visto em %1</source>
        <translation>Visto el %1</translation>
    </message>
    <message>
        <source>Enviar a última medida para o laudo</source>
        <translation>Enviar la última medida al informe</translation>
    </message>
    <message>
        <source>Escore de cálcio</source>
        <translation>Puntuación de calcio</translation>
    </message>
    <message>
        <source>Disponível para TC: abra a série axial do escore no quadro ativo.</source>
        <translation>Disponible para TC: abra la serie axial de la puntuación en el cuadro activo.</translation>
    </message>
    <message>
        <source>Mais recente</source>
        <translation>Más reciente</translation>
    </message>
    <message>
        <source>EXAME ANTERIOR</source>
        <translation>EXAMEN ANTERIOR</translation>
    </message>
    <message>
        <source>EXAME ANTERIOR  %1</source>
        <translation>EXAMEN ANTERIOR  %1</translation>
    </message>
    <message>
        <source>Ferramentas</source>
        <translation>Herramientas</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>🔍 Buscar</source>
        <translation>🔍 Buscar</translation>
    </message>
    <message>
        <source>Ache qualquer função escrevendo o nome ou o que quer fazer (ex.: coração, brilho, imprimir, baixar)  (%1)</source>
        <translation>Encuentre cualquier función escribiendo su nombre o lo que quiere hacer (p. ej.: corazón, brillo, imprimir, descargar)  (%1)</translation>
    </message>
    <message>
        <source>Layout dos quadros</source>
        <translation>Diseño de los cuadros</translation>
    </message>
    <message>
        <source>Sincronizar rolagem</source>
        <translation>Sincronizar desplazamiento</translation>
    </message>
    <message>
        <source>Rolar</source>
        <translation>Desplazar</translation>
    </message>
    <message>
        <source>Janela</source>
        <translation>Ventana</translation>
    </message>
    <message>
        <source>Arrastar</source>
        <translation>Arrastrar</translation>
    </message>
    <message>
        <source>Localizador</source>
        <translation>Localizador</translation>
    </message>
    <message>
        <source>Girar</source>
        <translation>Girar</translation>
    </message>
    <message>
        <source>Espelhar</source>
        <translation>Reflejar</translation>
    </message>
    <message>
        <source>Inverter</source>
        <translation>Invertir</translation>
    </message>
    <message>
        <source>Ângulo de Cobb</source>
        <translation>Ángulo de Cobb</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Bidirecional</source>
        <translation>Bidireccional</translation>
    </message>
    <message>
        <source>Medir</source>
        <translation>Medir</translation>
    </message>
    <message>
        <source>Seta direta</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Anotação</source>
        <translation>Anotación</translation>
    </message>
    <message>
        <source>ROI livre</source>
        <translation>ROI libre</translation>
    </message>
    <message>
        <source>Elipse</source>
        <translation>Elipse</translation>
    </message>
    <message>
        <source>Ellipse Angle ROI</source>
        <translation>ROI elipse con ángulo</translation>
    </message>
    <message>
        <source>Limpar medidas</source>
        <translation>Borrar medidas</translation>
    </message>
    <message>
        <source>Ajustar espessura</source>
        <translation>Ajustar espesor</translation>
    </message>
    <message>
        <source>Giro 3D</source>
        <translation>Giro 3D</translation>
    </message>
    <message>
        <source>Coronárias: árvore coronária em 3D, vaso esticado, coração 3D sem osso e escore de cálcio</source>
        <translation>Coronarias: árbol coronario en 3D, vaso estirado, corazón 3D sin hueso y puntuación de calcio</translation>
    </message>
    <message>
        <source>Linha do vaso</source>
        <translation>Línea del vaso</translation>
    </message>
    <message>
        <source>TA-GT</source>
        <translation>TA-GT</translation>
    </message>
    <message>
        <source>Download da imagem</source>
        <translation>Descargar imagen</translation>
    </message>
    <message>
        <source>Laudo</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>Laudo do fígado (Couinaud)...</source>
        <translation>Informe del hígado (Couinaud)...</translation>
    </message>
    <message>
        <source>Subtração: quadro ativo (pós) − outro quadro (pré)</source>
        <translation>Sustracción: cuadro activo (post) − otro cuadro (pre)</translation>
    </message>
    <message>
        <source>Relatório da IA...</source>
        <translation>Informe de la IA...</translation>
    </message>
    <message>
        <source>Restaurar</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Mais ferramentas</source>
        <translation>Más herramientas</translation>
    </message>
    <message>
        <source>Abrir, PACS e configurações</source>
        <translation>Abrir, PACS y configuración</translation>
    </message>
    <message>
        <source>BI-RADS mamografia (esquema CC/MLO e PDF)...</source>
        <translation>BI-RADS mamografía (esquema CC/MLO y PDF)...</translation>
    </message>
    <message>
        <source>Laudo BI-RADS (mamografia, com esquema CC e MLO)...</source>
        <translation>Informe BI-RADS (mamografía, con esquema CC y MLO)...</translation>
    </message>
    <message>
        <source>Bull&apos;s eye (cintilografia / RM cardíaca)...</source>
        <translation>Bull&apos;s eye (gammagrafía / RM cardíaca)...</translation>
    </message>
    <message>
        <source>Bull&apos;s eye — cintilografia e RM cardíaca (17 segmentos)...</source>
        <translation>Bull&apos;s eye — gammagrafía y RM cardíaca (17 segmentos)...</translation>
    </message>
    <message>
        <source>Fração de ejeção do VE (RM cine, eco, TC cardíaca dinâmica)...</source>
        <translation>Fracción de eyección del VI (RM cine, eco, TC cardíaca dinámica)...</translation>
    </message>
    <message>
        <source>Fração de ejeção do VE (RM cine, eco, TC dinâmica)...</source>
        <translation>Fracción de eyección del VI (RM cine, eco, TC dinámica)...</translation>
    </message>
    <message>
        <source>TAVI Report (planejamento de TAVI)...</source>
        <translation>TAVI Report (planificación de TAVI)...</translation>
    </message>
    <message>
        <source>Laudo TAVI — medidas marcadas no exame vão para o relatório...</source>
        <translation>Informe TAVI — las medidas marcadas en el examen van al informe...</translation>
    </message>
    <message>
        <source>Lung-RADS automático — nódulos pulmonares (LungZ)</source>
        <translation>Lung-RADS automático — nódulos pulmonares (LungZ)</translation>
    </message>
    <message>
        <source>LungZ — nódulos pulmonares (automático)</source>
        <translation>LungZ — nódulos pulmonares (automático)</translation>
    </message>
    <message>
        <source>LungZ — densidade dos pulmões...</source>
        <translation>LungZ — densidad de los pulmones...</translation>
    </message>
    <message>
        <source>Coronárias (angio-TC do coração, automática)</source>
        <translation>Coronarias (angio-TC del corazón, automática)</translation>
    </message>
    <message>
        <source>Planejamento de TAVI (3 pontos do anel)...</source>
        <translation>Planificación de TAVI (3 puntos del anillo)...</translation>
    </message>
    <message>
        <source>TAVI — implante valvar: anel, óstios e acessos</source>
        <translation>TAVI — implante valvular: anillo, ostium y accesos</translation>
    </message>
    <message>
        <source>Região 3D (crescimento de região, volume em cm³)</source>
        <translation>Región 3D (crecimiento de región, volumen en cm³)</translation>
    </message>
    <message>
        <source>Escore de cálcio (Agatston)...</source>
        <translation>Puntuación de calcio (Agatston)...</translation>
    </message>
    <message>
        <source>Escore de cálcio...</source>
        <translation>Puntuación de calcio...</translation>
    </message>
    <message>
        <source>Fração de ejeção do VE (Simpson: RM cine, eco, TC dinâmica)...</source>
        <translation>Fracción de eyección del VI (Simpson: RM cine, eco, TC dinámica)...</translation>
    </message>
    <message>
        <source>CarotiZ — estenose de carótida (NASCET/ECST)...</source>
        <translation>CarotiZ — estenosis carotídea (NASCET/ECST)...</translation>
    </message>
    <message>
        <source>CarotiZ — estenose de carótida...</source>
        <translation>CarotiZ — estenosis carotídea...</translation>
    </message>
    <message>
        <source>StitchZ (colar estações)</source>
        <translation>StitchZ (unir estaciones)</translation>
    </message>
    <message>
        <source>ComposeZ (composição de imagens – coluna e panorâmicas)</source>
        <translation>ComposeZ (composición de imágenes – columna y panorámicas)</translation>
    </message>
    <message>
        <source>StitchZ (juntar séries)</source>
        <translation>StitchZ (unir series)</translation>
    </message>
    <message>
        <source>PI-RADS Report (próstata)...</source>
        <translation>PI-RADS Report (próstata)...</translation>
    </message>
    <message>
        <source>BI-RADS Report (mamografia, com esquema CC e MLO)...</source>
        <translation>BI-RADS Report (mamografía, con esquema CC y MLO)...</translation>
    </message>
    <message>
        <source>Liver Report (fígado, Couinaud)...</source>
        <translation>Liver Report (hígado, Couinaud)...</translation>
    </message>
    <message>
        <source>TAVI Report — medidas marcadas no exame vão para o relatório...</source>
        <translation>TAVI Report — las medidas marcadas en el examen van al informe...</translation>
    </message>
    <message>
        <source>Área de trabalho do Sovra</source>
        <translation>Área de trabajo de Sovra</translation>
    </message>
    <message>
        <source>Janela aberta em outro monitor.</source>
        <translation>Ventana abierta en otro monitor.</translation>
    </message>
    <message>
        <source>Todos os monitores têm janela: a nova abriu à parte.</source>
        <translation>Todos los monitores tienen ventana: la nueva se abrió aparte.</translation>
    </message>
    <message>
        <source>Selecione uma série na lista.</source>
        <translation>Seleccione una serie en la lista.</translation>
    </message>
    <message>
        <source>Monitor %1 (esta janela)</source>
        <translation>Monitor %1 (esta ventana)</translation>
    </message>
    <message>
        <source>Monitor %1</source>
        <translation>Monitor %1</translation>
    </message>
    <message>
        <source>O Mini-PACS continua recebendo exames, por isso a janela foi minimizada. Para encerrar de vez, use Arquivo › Sair.</source>
        <translation>El Mini-PACS sigue recibiendo exámenes, por eso la ventana se minimizó. Para salir del todo, use Archivo › Salir.</translation>
    </message>
    <message>
        <source>Cancelando: %1</source>
        <translation>Cancelando: %1</translation>
    </message>
    <message>
        <source>Cancelado: %1 O que já estava sendo calculado termina sozinho e é descartado.</source>
        <translation>Cancelado: %1 Lo que ya se estaba calculando termina solo y se descarta.</translation>
    </message>
    <message>
        <source>✕  Sair do MPR/3D</source>
        <translation>✕  Salir del MPR/3D</translation>
    </message>
    <message>
        <source>Volta ao layout de um quadro</source>
        <translation>Vuelve al diseño de un cuadro</translation>
    </message>
    <message>
        <source>Cine: reproduzir / pausar  (M)</source>
        <translation>Cine: reproducir / pausar  (M)</translation>
    </message>
    <message>
        <source>Próxima fase / quadro</source>
        <translation>Siguiente fase / cuadro</translation>
    </message>
    <message>
        <source>Fase / quadro anterior</source>
        <translation>Fase / cuadro anterior</translation>
    </message>
    <message>
        <source>As medidas dos planos coronal e sagital ficam guardadas com a série e voltam ao entrar de novo no MPR.</source>
        <translation>Las medidas de los planos coronal y sagital quedan guardadas con la serie y vuelven al entrar de nuevo en el MPR.</translation>
    </message>
    <message>
        <source>O MPR precisa de uma série com várias imagens no viewport ativo.</source>
        <translation>El MPR necesita una serie con varias imágenes en el visor activo.</translation>
    </message>
    <message>
        <source>O cine precisa de uma série com várias imagens no painel ativo.</source>
        <translation>El cine necesita una serie con varias imágenes en el visor activo.</translation>
    </message>
    <message>
        <source>Fatia fina</source>
        <translation>Corte fino</translation>
    </message>
    <message>
        <source>MIP (máximo)</source>
        <translation>MIP (máximo)</translation>
    </message>
    <message>
        <source>MinIP (mínimo)</source>
        <translation>MinIP (mínimo)</translation>
    </message>
    <message>
        <source>Média</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Espessura contínua...</source>
        <translation>Espesor continuo...</translation>
    </message>
    <message>
        <source>Modo da projeção</source>
        <translation>Modo de la proyección</translation>
    </message>
    <message>
        <source>Espessura (%1 a %2 mm)</source>
        <translation>Espesor (%1 a %2 mm)</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Ajustar a espessura e o modo</source>
        <translation>Ajustar el espesor y el modo</translation>
    </message>
    <message>
        <source>Fechar (a projeção continua; o botão MIP abre de novo)</source>
        <translation>Cerrar (la proyección sigue; el botón MIP lo abre de nuevo)</translation>
    </message>
    <message>
        <source>fina</source>
        <translation>fino</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>%1 %2 mm</source>
        <translation>%1 %2 mm</translation>
    </message>
    <message>
        <source>Carregando a série… MPR e 3D ficam disponíveis quando ela terminar.</source>
        <translation>Cargando la serie… MPR y 3D quedan disponibles cuando termine.</translation>
    </message>
    <message>
        <source>Paciente sem nome</source>
        <translation>Paciente sin nombre</translation>
    </message>
    <message>
        <source>As duas séries não compartilham o mesmo referencial de posição no paciente, então a sobreposição não estará alinhada. Sobrepor mesmo assim, sem registro?</source>
        <translation>Las dos series no comparten el mismo marco de referencia del paciente, así que la superposición no estará alineada. ¿Superponer igualmente, sin registro?</translation>
    </message>
    <message>
        <source>Fusão cancelada: as séries não têm o mesmo referencial.</source>
        <translation>Fusión cancelada: las series no tienen el mismo marco de referencia.</translation>
    </message>
    <message>
        <source>Fusão: %1</source>
        <translation>Fusión: %1</translation>
    </message>
    <message>
        <source>Uma das séries não traz posição no paciente; a fusão foi sobreposta sem alinhamento.</source>
        <translation>Una de las series no trae posición en el paciente; la fusión se superpuso sin alineación.</translation>
    </message>
    <message>
        <source>Fusão: gantry inclinado, alinhamento aproximado — conferir.</source>
        <translation>Fusión: gantry inclinado, alineación aproximada — comprobar.</translation>
    </message>
    <message>
        <source>Carregando a série da fusão...</source>
        <translation>Cargando la serie de la fusión...</translation>
    </message>
    <message>
        <source>Esta série não traz os dados para calcular o SUV (unidade Bq/ml, peso, dose e horários).</source>
        <translation>Esta serie no trae los datos para calcular el SUV (unidad Bq/ml, peso, dosis y horarios).</translation>
    </message>
    <message>
        <source>Não há fusão no viewport ativo.</source>
        <translation>No hay fusión en el visor activo.</translation>
    </message>
    <message>
        <source>Abra primeiro a série de base (ex.: a TC) no viewport ativo.</source>
        <translation>Abra primero la serie base (p. ej., la TC) en el visor activo.</translation>
    </message>
    <message>
        <source>%1 — %2 (%3 imagens)</source>
        <translation>%1 — %2 (%3 imágenes)</translation>
    </message>
    <message>
        <source>Não há outra série deste estudo para fundir.</source>
        <translation>No hay otra serie de este estudio para fusionar.</translation>
    </message>
    <message>
        <source>Série para sobrepor:</source>
        <translation>Serie para superponer:</translation>
    </message>
    <message>
        <source>PET-CT: este exame não tem série de PET.</source>
        <translation>PET-TC: este examen no tiene serie de PET.</translation>
    </message>
    <message>
        <source>PET-CT: este exame não tem série de TC.</source>
        <translation>PET-TC: este examen no tiene serie de TC.</translation>
    </message>
    <message>
        <source>PET-CT: gire o MIP com a roda ou arrastando para os lados; uma ROI no MIP mostra o SUV máx. Fusão, PET e TC no mesmo nível.</source>
        <translation>PET-TC: gire el MIP con la rueda o arrastrando hacia los lados; una ROI en el MIP muestra el SUV máx. Fusión, PET y TC en el mismo nivel.</translation>
    </message>
    <message>
        <source>Padrão do exame</source>
        <translation>Predeterminado del examen</translation>
    </message>
    <message>
        <source>Janelar a camada da frente (fusão ou subtração)</source>
        <translation>Ventanear la capa frontal (fusión o sustracción)</translation>
    </message>
    <message>
        <source>LUT de cores</source>
        <translation>LUT de colores</translation>
    </message>
    <message>
        <source>Escala de cinza</source>
        <translation>Escala de grises</translation>
    </message>
    <message>
        <source>Reproduzir / pausar</source>
        <translation>Reproducir / pausar</translation>
    </message>
    <message>
        <source>Cine</source>
        <translation>Cine</translation>
    </message>
    <message>
        <source>%1 quadros por segundo</source>
        <translation>%1 cuadros por segundo</translation>
    </message>
    <message>
        <source>Fundir com outra série...</source>
        <translation>Fusionar con otra serie...</translation>
    </message>
    <message>
        <source>Remover fusão</source>
        <translation>Quitar fusión</translation>
    </message>
    <message>
        <source>Fusão mais opaca</source>
        <translation>Fusión más opaca</translation>
    </message>
    <message>
        <source>Fusão mais transparente</source>
        <translation>Fusión más transparente</translation>
    </message>
    <message>
        <source>Cores: ferro quente</source>
        <translation>Colores: hierro caliente</translation>
    </message>
    <message>
        <source>Cores: arco-íris</source>
        <translation>Colores: arcoíris</translation>
    </message>
    <message>
        <source>Cores: cinza</source>
        <translation>Colores: gris</translation>
    </message>
    <message>
        <source>Ajustar registro</source>
        <translation>Ajustar registro</translation>
    </message>
    <message>
        <source>Mover para a esquerda</source>
        <translation>Mover a la izquierda</translation>
    </message>
    <message>
        <source>Mover para a direita</source>
        <translation>Mover a la derecha</translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation>Mover hacia arriba</translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation>Mover hacia abajo</translation>
    </message>
    <message>
        <source>Mover para a frente da tela</source>
        <translation>Mover hacia el frente de la pantalla</translation>
    </message>
    <message>
        <source>Mover para trás da tela</source>
        <translation>Mover hacia detrás de la pantalla</translation>
    </message>
    <message>
        <source>Girar 1° no sentido anti-horário</source>
        <translation>Girar 1° en sentido antihorario</translation>
    </message>
    <message>
        <source>Girar 1° no sentido horário</source>
        <translation>Girar 1° en sentido horario</translation>
    </message>
    <message>
        <source>Voltar ao alinhamento automático</source>
        <translation>Volver a la alineación automática</translation>
    </message>
    <message>
        <source>Faixa SUV 0–%1</source>
        <translation>Rango SUV 0–%1</translation>
    </message>
    <message>
        <source>Layout PET-CT</source>
        <translation>Diseño PET-TC</translation>
    </message>
    <message>
        <source>Este quadro não tem fusão nem subtração.</source>
        <translation>Este cuadro no tiene fusión ni sustracción.</translation>
    </message>
    <message>
        <source>Janelando a camada da frente (fusão/subtração).</source>
        <translation>Ventaneando la capa frontal (fusión/sustracción).</translation>
    </message>
    <message>
        <source>Janelando a série de fundo.</source>
        <translation>Ventaneando la serie de fondo.</translation>
    </message>
    <message>
        <source>Copiar medida</source>
        <translation>Copiar medida</translation>
    </message>
    <message>
        <source>Colar medida</source>
        <translation>Pegar medida</translation>
    </message>
    <message>
        <source>Abre o laudo com a última medida como frase para conferir e inserir em &quot;Achados:&quot;</source>
        <translation>Abre el informe con la última medida como frase para revisar e insertar en &quot;Achados:&quot;</translation>
    </message>
    <message>
        <source>medida para o laudo</source>
        <translation>medida al informe</translation>
    </message>
    <message>
        <source>enviar medida</source>
        <translation>enviar medida</translation>
    </message>
    <message>
        <source>medida no laudo</source>
        <translation>medida en el informe</translation>
    </message>
    <message>
        <source>frase da medida</source>
        <translation>frase de la medida</translation>
    </message>
    <message>
        <source>Desfazer medida</source>
        <translation>Deshacer medida</translation>
    </message>
    <message>
        <source>Refazer medida</source>
        <translation>Rehacer medida</translation>
    </message>
    <message>
        <source>Medida copiada: cole em outra imagem</source>
        <translation>Medida copiada: péguela en otra imagen</translation>
    </message>
    <message>
        <source>Clique numa medida para copiar</source>
        <translation>Haga clic en una medida para copiarla</translation>
    </message>
    <message>
        <source>Nenhuma medida copiada</source>
        <translation>Ninguna medida copiada</translation>
    </message>
    <message>
        <source>A medida só cola em série do mesmo exame</source>
        <translation>La medida solo se pega en una serie del mismo examen</translation>
    </message>
    <message>
        <source>Faça uma medida para enviar ao laudo.</source>
        <translation>Haga una medida para enviar al informe.</translation>
    </message>
    <message>
        <source>Medida para o laudo (confira e insira em &quot;Achados:&quot;): %1</source>
        <translation>Medida para el informe (revise e inserte en &quot;Achados:&quot;): %1</translation>
    </message>
    <message>
        <source>Nada para desfazer no pincel</source>
        <translation>Nada que deshacer en el pincel</translation>
    </message>
    <message>
        <source>Último ponto da curva desfeito</source>
        <translation>Último punto de la curva deshecho</translation>
    </message>
    <message>
        <source>Nada para desfazer nesta série</source>
        <translation>Nada que deshacer en esta serie</translation>
    </message>
    <message>
        <source>Nenhuma medida para apagar</source>
        <translation>Ninguna medida para borrar</translation>
    </message>
    <message>
        <source>Medidas apagadas · %1 desfaz</source>
        <translation>Medidas borradas · %1 deshace</translation>
    </message>
    <message>
        <source>Coluna: marcar os níveis sozinho (sagital)</source>
        <translation>Columna: marcar los niveles automáticamente (sagital)</translation>
    </message>
    <message>
        <source>Coluna: marcar os níveis como lombar</source>
        <translation>Columna: marcar los niveles como lumbar</translation>
    </message>
    <message>
        <source>Coluna: marcar os níveis como torácica</source>
        <translation>Columna: marcar los niveles como torácica</translation>
    </message>
    <message>
        <source>Coluna: marcar os níveis como cervical</source>
        <translation>Columna: marcar los niveles como cervical</translation>
    </message>
    <message>
        <source>Coluna: fixar o nível de um ponto (renumera os demais)...</source>
        <translation>Columna: fijar el nivel de un punto (renumera los demás)...</translation>
    </message>
    <message>
        <source>Nenhuma rotulagem da coluna nesta imagem, ou os nomes já estão no fim da lista (C1 a S1).</source>
        <translation>Ningún etiquetado de columna en esta imagen, o los nombres ya están al final de la lista (C1 a S1).</translation>
    </message>
    <message>
        <source>Nenhuma rotulagem da coluna com mais de 2 níveis nesta imagem.</source>
        <translation>Ningún etiquetado de columna con más de 2 niveles en esta imagen.</translation>
    </message>
    <message>
        <source>Coluna: subir os nomes um nível (L4 vira L3)</source>
        <translation>Columna: subir los nombres un nivel (L4 pasa a L3)</translation>
    </message>
    <message>
        <source>Coluna: descer os nomes um nível (L4 vira L5)</source>
        <translation>Columna: bajar los nombres un nivel (L4 pasa a L5)</translation>
    </message>
    <message>
        <source>Coluna: tirar o primeiro nível</source>
        <translation>Columna: quitar el primer nivel</translation>
    </message>
    <message>
        <source>Coluna: tirar o último nível</source>
        <translation>Columna: quitar el último nivel</translation>
    </message>
    <message>
        <source>Coluna: pôr um nível no meio (vértebra a mais)...</source>
        <translation>Columna: poner un nivel en medio (vértebra de más)...</translation>
    </message>
    <message>
        <source>Põe uma vértebra entre dois níveis; os nomes do lado sem referência são renumerados com &quot;?&quot; (sugestão — conferir)</source>
        <translation>Pone una vértebra entre dos niveles; los nombres del lado sin referencia se renumeran con &quot;?&quot; (sugerencia — comprobar)</translation>
    </message>
    <message>
        <source>Coluna: tirar um nível do meio (vértebra a menos)...</source>
        <translation>Columna: quitar un nivel de en medio (vértebra de menos)...</translation>
    </message>
    <message>
        <source>Tira um ponto que não é vértebra; os nomes do lado sem referência são renumerados com &quot;?&quot; (sugestão — conferir)</source>
        <translation>Quita un punto que no es vértebra; los nombres del lado sin referencia se renumeran con &quot;?&quot; (sugerencia — comprobar)</translation>
    </message>
    <message>
        <source>Coluna: restaurar a marcação automática</source>
        <translation>Columna: restaurar el marcado automático</translation>
    </message>
    <message>
        <source>Volta os níveis à marcação automática deste quadro (Desfazer traz a edição de volta)</source>
        <translation>Devuelve los niveles al marcado automático de este cuadro (Deshacer trae la edición de vuelta)</translation>
    </message>
    <message>
        <source>Inverter ordem da coluna</source>
        <translation>Invertir el orden de la columna</translation>
    </message>
    <message>
        <source>Nenhuma rotulagem da coluna nesta imagem.</source>
        <translation>Ningún etiquetado de columna en esta imagen.</translation>
    </message>
    <message>
        <source>%1º ponto de cima: %2</source>
        <translation>%1º punto desde arriba: %2</translation>
    </message>
    <message>
        <source>Fixar o nível</source>
        <translation>Fijar el nivel</translation>
    </message>
    <message>
        <source>Qual ponto você conferiu no localizador?</source>
        <translation>¿Qué punto comprobó en el localizador?</translation>
    </message>
    <message>
        <source>Nome certo deste ponto (ex.: L4, D12, C3):</source>
        <translation>Nombre correcto de este punto (p. ej., L4, D12, C3):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um nível de C1 a S1, ou a sequência sairia dessa lista.</source>
        <translation>&quot;%1&quot; no es un nivel de C1 a S1, o la secuencia saldría de esa lista.</translation>
    </message>
    <message>
        <source>Níveis renumerados a partir de %1 (conferido pelo médico).</source>
        <translation>Niveles renumerados a partir de %1 (comprobado por el médico).</translation>
    </message>
    <message>
        <source>PET: %1</source>
        <translation>PET: %1</translation>
    </message>
    <message>
        <source>SUV calculado pela série %1</source>
        <translation>SUV calculado por la serie %1</translation>
    </message>
    <message>
        <source>Link não aberto: daqui só se abrem imagens do visualizador web.</source>
        <translation>Enlace no abierto: desde aquí solo se abren imágenes del visor web.</translation>
    </message>
    <message>
        <source>Abra um estudo para escrever o laudo.</source>
        <translation>Abra un estudio para escribir el informe.</translation>
    </message>
</context>
<context>
    <name>qd::app::MeasureBridge</name>
    <message>
        <source>A medida foi feita em %1, imagem %2.</source>
        <translation>La medida se hizo en %1, imagen %2.</translation>
    </message>
    <message>
        <source>Essa medida não está mais na tela (o quadro mudou de série ou ela foi apagada).</source>
        <translation>Esa medida ya no está en la pantalla (el cuadro cambió de serie o fue borrada).</translation>
    </message>
    <message>
        <source>Nenhuma medida com valor em mm neste exame.</source>
        <translation>Ninguna medida con valor en mm en este examen.</translation>
    </message>
    <message>
        <source>Abre o laudo com a última medida como frase para conferir e inserir em &quot;Achados:&quot;</source>
        <translation>Abre el informe con la última medida como frase para revisar e insertar en &quot;Achados:&quot;</translation>
    </message>
    <message>
        <source>medida para o laudo</source>
        <translation>medida al informe</translation>
    </message>
    <message>
        <source>enviar medida</source>
        <translation>enviar medida</translation>
    </message>
    <message>
        <source>medida no laudo</source>
        <translation>medida en el informe</translation>
    </message>
    <message>
        <source>frase da medida</source>
        <translation>frase de la medida</translation>
    </message>
    <message>
        <source>Esta medida não tem valor em mm para o laudo (ângulo, seta, texto ou sem calibração).</source>
        <translation>Esta medida no tiene valor en mm para el informe (ángulo, flecha, texto o sin calibración).</translation>
    </message>
    <message>
        <source>Faça uma medida para enviar ao laudo.</source>
        <translation>Haga una medida para enviar al informe.</translation>
    </message>
</context>
<context>
    <name>qd::app::MeasureCardsPanel</name>
    <message>
        <source>Medidas enviadas da imagem, esperando o seu clique. Nada entra no laudo sozinho; as pendentes ficam guardadas com o exame.</source>
        <translation>Medidas enviadas desde la imagen, esperando su clic. Nada entra en el informe solo; las pendientes quedan guardadas con el examen.</translation>
    </message>
    <message>
        <source>Copiar tudo</source>
        <translation>Copiar todo</translation>
    </message>
    <message>
        <source>Esconder (as medidas pendentes ficam guardadas)</source>
        <translation>Ocultar (las medidas pendientes quedan guardadas)</translation>
    </message>
    <message>
        <source>Tipo do achado: escolha na lista ou escreva. Diagnóstico só se você escrever.</source>
        <translation>Tipo de hallazgo: elija en la lista o escriba. Diagnóstico solo si usted lo escribe.</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Sugestão — conferir. Clique para confirmar ou troque o tipo.</source>
        <translation>Sugerencia — revisar. Haga clic para confirmar o cambie el tipo.</translation>
    </message>
    <message>
        <source>Local: escolha na lista ou escreva.</source>
        <translation>Ubicación: elija en la lista o escriba.</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Sugestão — conferir. Clique para confirmar ou troque o local.</source>
        <translation>Sugerencia — revisar. Haga clic para confirmar o cambie la ubicación.</translation>
    </message>
    <message>
        <source>Medida como vai no laudo. Pode editar; o valor medido na imagem fica ao lado.</source>
        <translation>Medida como va en el informe. Puede editarla; el valor medido en la imagen queda al lado.</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Medida</translation>
    </message>
    <message>
        <source>Medida da mesma lesão no exame anterior, da comparação aberta</source>
        <translation>Medida de la misma lesión en el examen anterior, de la comparación abierta</translation>
    </message>
    <message>
        <source>Frase que vai para o laudo. Pode editar à vontade; depois disso ela não muda sozinha.</source>
        <translation>Frase que va al informe. Puede editarla libremente; después ya no cambia sola.</translation>
    </message>
    <message>
        <source>Frase</source>
        <translation>Frase</translation>
    </message>
    <message>
        <source>Refazer a frase pelos campos (troca a sua edição)</source>
        <translation>Rehacer la frase con los campos (reemplaza su edición)</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Tira esta medida da lista (o laudo não muda)</source>
        <translation>Quita esta medida de la lista (el informe no cambia)</translation>
    </message>
    <message>
        <source>Inserir</source>
        <translation>Insertar</translation>
    </message>
    <message>
        <source>Medidas → laudo (%1)</source>
        <translation>Medidas → informe (%1)</translation>
    </message>
    <message>
        <source>Medida → laudo</source>
        <translation>Medida → informe</translation>
    </message>
    <message>
        <source>Inserir %1 marcadas</source>
        <translation>Insertar %1 marcadas</translation>
    </message>
    <message>
        <source>Insere as frases marcadas em &quot;Achados:&quot;, no cursor ou no fim da seção</source>
        <translation>Inserta las frases marcadas en &quot;Achados:&quot;, en el cursor o al final de la sección</translation>
    </message>
    <message>
        <source>Marque ao menos uma frase para inserir</source>
        <translation>Marque al menos una frase para insertar</translation>
    </message>
    <message>
        <source>Copia as frases marcadas, uma por linha, para colar no laudo</source>
        <translation>Copia las frases marcadas, una por línea, para pegar en el informe</translation>
    </message>
    <message>
        <source>Marque ao menos uma frase para copiar</source>
        <translation>Marque al menos una frase para copiar</translation>
    </message>
    <message>
        <source>Puxar todas as medidas do exame</source>
        <translation>Traer todas las medidas del examen</translation>
    </message>
    <message>
        <source>Puxar todas as medidas do exame (abra o exame no visualizador)</source>
        <translation>Traer todas las medidas del examen (abra el examen en el visor)</translation>
    </message>
    <message>
        <source>Marcada: entra em &quot;Inserir marcadas&quot; e em &quot;Copiar tudo&quot;</source>
        <translation>Marcada: entra en &quot;Insertar marcadas&quot; y en &quot;Copiar todo&quot;</translation>
    </message>
    <message>
        <source>Desmarcada: fica na lista, fora de &quot;Inserir marcadas&quot; e de &quot;Copiar tudo&quot;</source>
        <translation>Desmarcada: queda en la lista, fuera de &quot;Insertar marcadas&quot; y de &quot;Copiar todo&quot;</translation>
    </message>
    <message>
        <source>Clique para editar</source>
        <translation>Haga clic para editar</translation>
    </message>
    <message>
        <source>Tirar da lista (o laudo não muda)</source>
        <translation>Quitar de la lista (el informe no cambia)</translation>
    </message>
    <message>
        <source>editado — medido: %1</source>
        <translation>editado — medido: %1</translation>
    </message>
    <message>
        <source>medido: %1</source>
        <translation>medido: %1</translation>
    </message>
    <message>
        <source>A medida do texto difere do valor medido na imagem</source>
        <translation>La medida del texto difiere del valor medido en la imagen</translation>
    </message>
    <message>
        <source>Valor medido na imagem</source>
        <translation>Valor medido en la imagen</translation>
    </message>
    <message>
        <source>Medida feita pela IA: sugestão — conferir</source>
        <translation>Medida hecha por la IA: sugerencia — revisar</translation>
    </message>
    <message>
        <source>? = sugestão — conferir</source>
        <translation>? = sugerencia — revisar</translation>
    </message>
    <message>
        <source>A medida foi feita pelo Sovra. A frase entra no laudo marcada &quot;sugestão — conferir&quot;.</source>
        <translation>La medida fue hecha por Sovra. La frase entra en el informe marcada &quot;sugestão — conferir&quot;.</translation>
    </message>
    <message>
        <source>Campos com ? foram sugeridos pelo programa. Confira antes de inserir.</source>
        <translation>Los campos con ? fueron sugeridos por el programa. Revise antes de insertar.</translation>
    </message>
    <message>
        <source>Insere a frase em &quot;Achados:&quot;, no cursor ou no fim da seção. Nada mais no laudo muda.</source>
        <translation>Inserta la frase en &quot;Achados:&quot;, en el cursor o al final de la sección. Nada más cambia en el informe.</translation>
    </message>
    <message>
        <source>Escreva a frase para poder inserir</source>
        <translation>Escriba la frase para poder insertarla</translation>
    </message>
    <message>
        <source>Puxar todas as medidas do exame (nenhuma nova)</source>
        <translation>Traer todas las medidas del examen (ninguna nueva)</translation>
    </message>
    <message>
        <source>Copiado: %1 frases. Cole no laudo.</source>
        <translation>Copiado: %1 frases. Péguelas en el informe.</translation>
    </message>
</context>
<context>
    <name>qd::app::MeasurementsPanel</name>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Plano</source>
        <translation>Plano</translation>
    </message>
    <message>
        <source>Fatia</source>
        <translation>Corte</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Sem medidas neste quadro.</source>
        <translation>Sin medidas en este cuadro.</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Exportar CSV...</translation>
    </message>
    <message>
        <source>Distância</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Ângulo</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>ROI retângulo</source>
        <translation>ROI rectángulo</translation>
    </message>
    <message>
        <source>ROI elipse</source>
        <translation>ROI elipse</translation>
    </message>
    <message>
        <source>ROI polígono</source>
        <translation>ROI polígono</translation>
    </message>
    <message>
        <source>ROI mão livre</source>
        <translation>ROI a mano alzada</translation>
    </message>
    <message>
        <source>Seta</source>
        <translation>Flecha</translation>
    </message>
    <message>
        <source>Texto</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>TA-GT</source>
        <translation>TA-GT</translation>
    </message>
    <message>
        <source>Círculo</source>
        <translation>Círculo</translation>
    </message>
    <message>
        <source>Elipse com ângulo</source>
        <translation>Elipse con ángulo</translation>
    </message>
    <message>
        <source>Rotulagem da coluna</source>
        <translation>Rotulado de la columna</translation>
    </message>
    <message>
        <source>Ângulo de Cobb</source>
        <translation>Ángulo de Cobb</translation>
    </message>
    <message>
        <source>Bidirecional</source>
        <translation>Bidireccional</translation>
    </message>
    <message>
        <source>Comprimento livre</source>
        <translation>Longitud libre</translation>
    </message>
    <message>
        <source>Aquisição</source>
        <translation>Adquisición</translation>
    </message>
    <message>
        <source>Coronal</source>
        <translation>Coronal</translation>
    </message>
    <message>
        <source>Sagital</source>
        <translation>Sagital</translation>
    </message>
    <message>
        <source>Exportar medidas</source>
        <translation>Exportar medidas</translation>
    </message>
    <message>
        <source>Planilha CSV (*.csv)</source>
        <translation>Hoja de cálculo CSV (*.csv)</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo:
%1</source>
        <translation>No se pudo grabar el archivo:
%1</translation>
    </message>
    <message>
        <source>Série;Tipo;Plano;Fatia;Resultado;Comprimento (mm);Ângulo (°);Área (mm²);Média;Desvio;Mín;Máx;Calibração</source>
        <translation>Serie;Tipo;Plano;Corte;Resultado;Longitud (mm);Ángulo (°);Área (mm²);Media;Desviación;Mín;Máx;Calibración</translation>
    </message>
</context>
<context>
    <name>qd::app::OpacityEditor</name>
    <message>
        <source>Editor de opacidade</source>
        <translation>Editor de opacidad</translation>
    </message>
    <message>
        <source>Arraste os pontos: para a direita e a esquerda muda o valor, para cima e para baixo a opacidade.</source>
        <translation>Arrastre los puntos: a la derecha y a la izquierda cambia el valor, arriba y abajo la opacidad.</translation>
    </message>
    <message>
        <source>Voltar ao preset</source>
        <translation>Volver al preajuste</translation>
    </message>
</context>
<context>
    <name>qd::app::OpenProgressFooter</name>
    <message>
        <source>Carregando série %1 de %2 · %3 de %4 imagens</source>
        <translation>Cargando serie %1 de %2 · %3 de %4 imágenes</translation>
    </message>
    <message>
        <source>Carregando série %1 de %2</source>
        <translation>Cargando serie %1 de %2</translation>
    </message>
    <message>
        <source>Lendo o exame · %1 de %2 arquivos</source>
        <translation>Leyendo el examen · %1 de %2 archivos</translation>
    </message>
    <message>
        <source>Abrindo o exame</source>
        <translation>Abriendo el examen</translation>
    </message>
    <message>
        <source>Conta as séries que estão indo para os quadros desta janela e as imagens delas. Cada série aparece assim que fica pronta; pode continuar usando o programa.</source>
        <translation>Cuenta las series que van a los cuadros de esta ventana y sus imágenes. Cada serie aparece en cuanto está lista; puede seguir usando el programa.</translation>
    </message>
    <message>
        <source>Parar de carregar as séries que faltam (as que já apareceram ficam)</source>
        <translation>Dejar de cargar las series que faltan (las que ya aparecieron se quedan)</translation>
    </message>
</context>
<context>
    <name>qd::app::PacsConfig</name>
    <message>
        <source>Não consegui passar a senha do PACS para o cofre do sistema; ela vale só até fechar o programa. Digite-a de novo em Configurar...</source>
        <translation>No se pudo pasar la contraseña del PACS al almacén seguro del sistema; vale solo hasta cerrar el programa. Escríbala de nuevo en Configurar...</translation>
    </message>
    <message>
        <source>Não consegui ler a senha do PACS no cofre do sistema; digite-a de novo em Configurar...</source>
        <translation>No se pudo leer la contraseña del PACS en el almacén seguro del sistema; escríbala de nuevo en Configurar...</translation>
    </message>
</context>
<context>
    <name>qd::app::PacsPanel</name>
    <message numerus="yes">
        <source>%n exame(s) na fila: baixa(m) quando a operação em andamento terminar.</source>
        <translation>
            <numerusform>%n examen en cola: se descarga cuando termine la operación en curso.</numerusform>
            <numerusform>%n exámenes en cola: se descargan cuando termine la operación en curso.</numerusform>
        </translation>
    </message>
    <message>
        <source>Importando %1 imagem(ns) baixada(s)...</source>
        <translation>Importando %1 imagen(es) descargada(s)...</translation>
    </message>
    <message>
        <source>Para baixar por C-MOVE o receptor precisa estar ligado (Configurar...), ou use C-GET ou WADO-RS.</source>
        <translation>Para descargar por C-MOVE el receptor debe estar encendido (Configurar...), o use C-GET o WADO-RS.</translation>
    </message>
    <message>
        <source>Baixando %1 estudo(s) de %2...</source>
        <translation>Descargando %1 estudio(s) de %2...</translation>
    </message>
    <message>
        <source>%1 estudo(s) baixado(s)</source>
        <translation>%1 estudio(s) descargado(s)</translation>
    </message>
    <message>
        <source>Configurar...</source>
        <translation>Configurar...</translation>
    </message>
    <message>
        <source>Meu AE title, porta e lista de servidores</source>
        <translation>Mi AE title, puerto y lista de servidores</translation>
    </message>
    <message>
        <source>começa com; aceita * e ?</source>
        <translation>empieza con; acepta * y ?</translation>
    </message>
    <message>
        <source>Paciente:</source>
        <translation>Paciente:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Acesso:</source>
        <translation>Acceso:</translation>
    </message>
    <message>
        <source>Qualquer data</source>
        <translation>Cualquier fecha</translation>
    </message>
    <message>
        <source>Hoje</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>Ontem</source>
        <translation>Ayer</translation>
    </message>
    <message>
        <source>Últimos 3 dias</source>
        <translation>Últimos 3 días</translation>
    </message>
    <message>
        <source>Últimos 7 dias</source>
        <translation>Últimos 7 días</translation>
    </message>
    <message>
        <source>Últimos 30 dias</source>
        <translation>Últimos 30 días</translation>
    </message>
    <message>
        <source>Últimos 365 dias</source>
        <translation>Últimos 365 días</translation>
    </message>
    <message>
        <source>Período da data do exame na busca. &quot;Últimos 3 dias&quot; = hoje e os 2 dias anteriores (padrão ao abrir). A busca dos exames anteriores do paciente usa sempre &quot;Qualquer data&quot;.</source>
        <translation>Período de la fecha del examen en la búsqueda. &quot;Últimos 3 días&quot; = hoy y los 2 días anteriores (predeterminado al abrir). La búsqueda de los exámenes anteriores del paciente usa siempre &quot;Cualquier fecha&quot;.</translation>
    </message>
    <message>
        <source>Todas</source>
        <translation>Todas</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Fecha:</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Baixar</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Baixa os exames selecionados (vários de uma vez: Ctrl/⌘ ou Shift + clique), sem abrir</source>
        <translation>Descarga los exámenes seleccionados (varios a la vez: Ctrl/⌘ o Mayús + clic), sin abrir</translation>
    </message>
    <message>
        <source>Baixar e abrir</source>
        <translation>Descargar y abrir</translation>
    </message>
    <message>
        <source>Baixa os exames selecionados e abre o primeiro que chegar; os outros só baixam (o mesmo do duplo clique)</source>
        <translation>Descarga los exámenes seleccionados y abre el primero que llegue; los demás solo se descargan (lo mismo que el doble clic)</translation>
    </message>
    <message>
        <source>Paciente</source>
        <translation>Paciente</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Mod.</source>
        <translation>Mod.</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Imagens</source>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>Acesso</source>
        <translation>Acceso</translation>
    </message>
    <message>
        <source>Servidor</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Baixar os %1 exames</source>
        <translation>Descargar los %1 exámenes</translation>
    </message>
    <message>
        <source>Baixar os %1 exames e abrir o primeiro</source>
        <translation>Descargar los %1 exámenes y abrir el primero</translation>
    </message>
    <message>
        <source>Voltar ao lado</source>
        <translation>Volver al lado</translation>
    </message>
    <message>
        <source>Encaixa a busca no PACS de novo ao lado da lista de estudos</source>
        <translation>Vuelve a acoplar la búsqueda en el PACS al lado de la lista de estudios</translation>
    </message>
    <message>
        <source>Abrir em nova janela</source>
        <translation>Abrir en una ventana nueva</translation>
    </message>
    <message>
        <source>Abre a busca no PACS numa janela própria (dá para levar a outro monitor); ela continua aberta ao abrir e fechar exames</source>
        <translation>Abre la búsqueda en el PACS en una ventana propia (se puede llevar a otro monitor); sigue abierta al abrir y cerrar exámenes</translation>
    </message>
    <message>
        <source>Nenhum servidor configurado</source>
        <translation>Ningún servidor configurado</translation>
    </message>
    <message>
        <source>Todos os servidores</source>
        <translation>Todos los servidores</translation>
    </message>
    <message>
        <source>Não consegui guardar a senha no cofre do sistema; ela vale só até fechar o programa.</source>
        <translation>No se pudo guardar la contraseña en el almacén seguro del sistema; vale solo hasta cerrar el programa.</translation>
    </message>
    <message>
        <source>Aguarde: há uma operação de rede em andamento.</source>
        <translation>Espere: hay una operación de red en curso.</translation>
    </message>
    <message>
        <source>O receptor aceita imagens de qualquer estação: nenhuma origem autorizada está cadastrada.</source>
        <translation>El receptor acepta imágenes de cualquier estación: no hay ningún origen autorizado registrado.</translation>
    </message>
    <message>
        <source>Para aceitar só os servidores da lista, marque &quot;Receber só dos servidores da lista&quot; em Configurar...</source>
        <translation>Para aceptar solo los servidores de la lista, marque &quot;Recibir solo de los servidores de la lista&quot; en Configurar...</translation>
    </message>
    <message>
        <source>Importando %1 imagem(ns) recebida(s)...</source>
        <translation>Importando %1 imagen(es) recibida(s)...</translation>
    </message>
    <message>
        <source>Buscando em %1...</source>
        <translation>Buscando en %1...</translation>
    </message>
    <message>
        <source>Buscando em %1 servidores...</source>
        <translation>Buscando en %1 servidores...</translation>
    </message>
    <message>
        <source>%1 estudo(s) em %2 servidor(es)</source>
        <translation>%1 estudio(s) en %2 servidor(es)</translation>
    </message>
    <message>
        <source> (falharam: %1)</source>
        <translation> (fallaron: %1)</translation>
    </message>
    <message>
        <source>Enviar para PACS</source>
        <translation>Enviar al PACS</translation>
    </message>
    <message>
        <source>Enviar %1 para:</source>
        <translation>Enviar %1 a:</translation>
    </message>
    <message>
        <source>%1 só recebe por DICOMweb (STOW-RS), que esta versão ainda não envia.</source>
        <translation>%1 solo recibe por DICOMweb (STOW-RS), que esta versión aún no envía.</translation>
    </message>
    <message>
        <source>Enviando %1 arquivo(s) para %2...</source>
        <translation>Enviando %1 archivo(s) a %2...</translation>
    </message>
</context>
<context>
    <name>qd::app::PacsSettingsDialog</name>
    <message>
        <source>Igual ao DICOM</source>
        <translation>Igual que el DICOM</translation>
    </message>
    <message>
        <source>Explicit Little Endian</source>
        <translation>Explicit Little Endian</translation>
    </message>
    <message>
        <source>Implicit Little Endian</source>
        <translation>Implicit Little Endian</translation>
    </message>
    <message>
        <source>JPEG Lossless</source>
        <translation>JPEG Lossless</translation>
    </message>
    <message>
        <source>JPEG-LS sem perdas</source>
        <translation>JPEG-LS sin pérdidas</translation>
    </message>
    <message>
        <source>JPEG 2000 sem perdas</source>
        <translation>JPEG 2000 sin pérdidas</translation>
    </message>
    <message>
        <source>JPEG 2000</source>
        <translation>JPEG 2000</translation>
    </message>
    <message>
        <source>Implicit LE</source>
        <translation>Implicit LE</translation>
    </message>
    <message>
        <source>Sem compressão. Padrão do DICOM: todo PACS aceita.</source>
        <translation>Sin compresión. Estándar de DICOM: todo PACS la acepta.</translation>
    </message>
    <message>
        <source>Explicit LE</source>
        <translation>Explicit LE</translation>
    </message>
    <message>
        <source>Sem compressão, com o tipo de cada campo no arquivo.</source>
        <translation>Sin compresión, con el tipo de cada campo en el archivo.</translation>
    </message>
    <message>
        <source>Deflated LE</source>
        <translation>Deflated LE</translation>
    </message>
    <message>
        <source>Sem perda: o arquivo inteiro compactado (zip). Poucos PACS aceitam.</source>
        <translation>Sin pérdida: el archivo entero comprimido (zip). Pocos PACS lo aceptan.</translation>
    </message>
    <message>
        <source>JPEG sem perda</source>
        <translation>JPEG sin pérdida</translation>
    </message>
    <message>
        <source>Sem perda. A compressão sem perda mais aceita pelos PACS.</source>
        <translation>Sin pérdida. La compresión sin pérdida más aceptada por los PACS.</translation>
    </message>
    <message>
        <source>JPEG sem perda 14</source>
        <translation>JPEG sin pérdida 14</translation>
    </message>
    <message>
        <source>Sem perda (outro preditor do JPEG sem perda).</source>
        <translation>Sin pérdida (otro predictor del JPEG sin pérdida).</translation>
    </message>
    <message>
        <source>JPEG-LS sem perda</source>
        <translation>JPEG-LS sin pérdida</translation>
    </message>
    <message>
        <source>Sem perda; arquivos menores que o JPEG sem perda.</source>
        <translation>Sin pérdida; archivos más pequeños que el JPEG sin pérdida.</translation>
    </message>
    <message>
        <source>JPEG-LS com perda</source>
        <translation>JPEG-LS con pérdida</translation>
    </message>
    <message>
        <source>Perda pequena e limitada (até 2 níveis por pixel).</source>
        <translation>Pérdida pequeña y limitada (hasta 2 niveles por píxel).</translation>
    </message>
    <message>
        <source>J2K sem perda</source>
        <translation>J2K sin pérdida</translation>
    </message>
    <message>
        <source>Sem perda.</source>
        <translation>Sin pérdida.</translation>
    </message>
    <message>
        <source>J2K com perda</source>
        <translation>J2K con pérdida</translation>
    </message>
    <message>
        <source>Com perda (cerca de 10:1).</source>
        <translation>Con pérdida (cerca de 10:1).</translation>
    </message>
    <message>
        <source>HTJ2K sem perda</source>
        <translation>HTJ2K sin pérdida</translation>
    </message>
    <message>
        <source>Alta velocidade (HTJ2K).</source>
        <translation>Alta velocidad (HTJ2K).</translation>
    </message>
    <message>
        <source>HTJ2K RPCL</source>
        <translation>HTJ2K RPCL</translation>
    </message>
    <message>
        <source>HTJ2K com perda</source>
        <translation>HTJ2K con pérdida</translation>
    </message>
    <message>
        <source>RLE</source>
        <translation>RLE</translation>
    </message>
    <message>
        <source>Sem perda; compressão simples, arquivos maiores.</source>
        <translation>Sin pérdida; compresión simple, archivos más grandes.</translation>
    </message>
    <message>
        <source>JPEG 8b c/ perda</source>
        <translation>JPEG 8b c/ pérdida</translation>
    </message>
    <message>
        <source>Com perda e 8 bits: TC e RM perdem faixa de densidades.</source>
        <translation>Con pérdida y 8 bits: TC y RM pierden rango de densidades.</translation>
    </message>
    <message>
        <source>JPEG 12b c/ perda</source>
        <translation>JPEG 12b c/ pérdida</translation>
    </message>
    <message>
        <source>Com perda, até 12 bits.</source>
        <translation>Con pérdida, hasta 12 bits.</translation>
    </message>
    <message>
        <source>Sintaxe usada ao enviar a este servidor (C-STORE e STOW-RS).</source>
        <translation>Sintaxis usada al enviar a este servidor (C-STORE y STOW-RS).</translation>
    </message>
    <message>
        <source>Configurar…</source>
        <translation>Configurar…</translation>
    </message>
    <message>
        <source>Configurar rede DICOM</source>
        <translation>Configurar red DICOM</translation>
    </message>
    <message>
        <source>Meu AE title:</source>
        <translation>Mi AE title:</translation>
    </message>
    <message>
        <source>Minha porta:</source>
        <translation>Mi puerto:</translation>
    </message>
    <message>
        <source>Tempo limite:</source>
        <translation>Tiempo límite:</translation>
    </message>
    <message>
        <source>Receber imagens nesta porta (necessário para C-MOVE e envios de outras estações)</source>
        <translation>Recibir imágenes en este puerto (necesario para C-MOVE y envíos de otras estaciones)</translation>
    </message>
    <message>
        <source>Receber só dos servidores da lista (AE title e endereço conferidos)</source>
        <translation>Recibir solo de los servidores de la lista (AE title y dirección comprobados)</translation>
    </message>
    <message>
        <source>Desmarcado, qualquer estação da rede pode mandar imagens para esta porta.</source>
        <translation>Sin marcar, cualquier estación de la red puede enviar imágenes a este puerto.</translation>
    </message>
    <message>
        <source>Servidores (PACS e outras estações):</source>
        <translation>Servidores (PACS y otras estaciones):</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>AE title</source>
        <translation>AE title</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Baixar por</source>
        <translation>Descargar por</translation>
    </message>
    <message>
        <source>Sintaxe</source>
        <translation>Sintaxis</translation>
    </message>
    <message>
        <source>Sintaxe de envio</source>
        <translation>Sintaxis de envío</translation>
    </message>
    <message>
        <source>DICOMweb (WADO)</source>
        <translation>DICOMweb (WADO)</translation>
    </message>
    <message>
        <source>Meu AE (opcional)</source>
        <translation>Mi AE (opcional)</translation>
    </message>
    <message>
        <source>Sintaxe pedida ao baixar (C-GET e WADO-RS).</source>
        <translation>Sintaxis pedida al descargar (C-GET y WADO-RS).</translation>
    </message>
    <message>
        <source>Sintaxe usada ao enviar a este servidor: envio manual, encaminhamento automático e &quot;Salvar e enviar&quot;.
Automática = como sempre: cada imagem vai como está guardada.</source>
        <translation>Sintaxis usada al enviar a este servidor: envío manual, reenvío automático y &quot;Guardar y enviar&quot;.
Automática = como siempre: cada imagen va como está guardada.</translation>
    </message>
    <message>
        <source>Adicionar</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Remover</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Testar conexão</source>
        <translation>Probar conexión</translation>
    </message>
    <message>
        <source>C-ECHO nos servidores DIMSE; nos servidores WADO-RS, um QIDO-RS com o tempo de resposta.</source>
        <translation>C-ECHO en los servidores DIMSE; en los servidores WADO-RS, un QIDO-RS con el tiempo de respuesta.</translation>
    </message>
    <message>
        <source>C-MOVE: o PACS abre outra conexão para a minha porta (ele precisa conhecer meu AE).
C-GET: as imagens vêm na mesma conexão, sem configurar nada no PACS.
WADO-RS: busca (QIDO-RS) e download por HTTP(S), várias imagens ao mesmo tempo; usa a URL DICOMweb
da coluna ao lado. AE title e porta DIMSE ficam opcionais.
WADO: busca pela porta DICOM (AE, endereço e porta) e baixa
cada imagem por HTTP na porta e no caminho do WADO (de fábrica 9090 e &quot;wado&quot;).</source>
        <translation>C-MOVE: el PACS abre otra conexión hacia mi puerto (necesita conocer mi AE).
C-GET: las imágenes vienen en la misma conexión, sin configurar nada en el PACS.
WADO-RS: búsqueda (QIDO-RS) y descarga por HTTP(S), varias imágenes a la vez; usa la URL DICOMweb
de la columna de al lado. AE title y puerto DIMSE pasan a ser opcionales.
WADO: búsqueda por el puerto DICOM (AE, dirección y puerto) y descarga
de cada imagen por HTTP en el puerto y la ruta de WADO (de fábrica 9090 y &quot;wado&quot;).</translation>
    </message>
    <message>
        <source>Como pedir as imagens no C-GET e no WADO-RS: como o PACS guarda (mais rápido), sem compressão ou numa
compressão preferida. No WADO-RS, se o servidor não tiver a sintaxe pedida, vem como ele guarda.</source>
        <translation>Cómo pedir las imágenes en C-GET y WADO-RS: como las guarda el PACS (más rápido), sin compresión o en una
compresión preferida. En WADO-RS, si el servidor no tiene la sintaxis pedida, vienen como él las guarda.</translation>
    </message>
    <message>
        <source>Automática</source>
        <translation>Automática</translation>
    </message>
    <message>
        <source>Automática (como recebida; o PACS escolhe).
Cada imagem vai como está guardada. Se o PACS não aceitar uma compressão sem perda, ela vai sem compressão; imagem com perda vai só como está.</source>
        <translation>Automática (como se recibió; el PACS elige).
Cada imagen va como está guardada. Si el PACS no acepta una compresión sin pérdida, va sin compresión; una imagen con pérdida va solo como está.</translation>
    </message>
    <message>
        <source> (padrão DICOM)</source>
        <translation> (estándar DICOM)</translation>
    </message>
    <message>
        <source>Pode perder detalhe; confira antes de laudar.</source>
        <translation>Puede perder detalle; revise antes de informar.</translation>
    </message>
    <message>
        <source>Indisponível: este programa ainda não tem o codificador desta sintaxe.</source>
        <translation>No disponible: este programa aún no tiene el codificador de esta sintaxis.</translation>
    </message>
    <message>
        <source>UID: %1</source>
        <translation>UID: %1</translation>
    </message>
    <message>
        <source>URL DICOMweb (WADO-RS/QIDO-RS), autenticação e downloads em paralelo</source>
        <translation>URL DICOMweb (WADO-RS/QIDO-RS), autenticación y descargas en paralelo</translation>
    </message>
    <message>
        <source>preencha o AE title do servidor (até 16 caracteres, sem barra invertida).</source>
        <translation>complete el AE title del servidor (hasta 16 caracteres, sin barra invertida).</translation>
    </message>
    <message>
        <source>linha %1</source>
        <translation>fila %1</translation>
    </message>
    <message>
        <source>endereço inválido: use o IP (ex.: 192.168.0.10) ou o nome da máquina, sem http:// nem porta.</source>
        <translation>dirección no válida: use la IP (p. ej. 192.168.0.10) o el nombre de la máquina, sin http:// ni puerto.</translation>
    </message>
    <message>
        <source>porta inválida (1 a 65535; a padrão do DICOM é 104 ou 11112).</source>
        <translation>puerto no válido (1 a 65535; el estándar de DICOM es 104 o 11112).</translation>
    </message>
    <message>
        <source>Envio com perda para: %1.
Pode perder detalhe; confira antes de laudar. Salvar assim?</source>
        <translation>Envío con pérdida para: %1.
Puede perder detalle; revise antes de informar. ¿Guardar así?</translation>
    </message>
    <message>
        <source>Selecione um servidor com AE title e endereço preenchidos.</source>
        <translation>Seleccione un servidor con AE title y dirección completos.</translation>
    </message>
    <message>
        <source>Preencha AE title e endereço deste servidor.</source>
        <translation>Complete el AE title y la dirección de este servidor.</translation>
    </message>
    <message>
        <source>Testando %1...</source>
        <translation>Probando %1...</translation>
    </message>
    <message>
        <source>%1 respondeu: %2</source>
        <translation>%1 respondió: %2</translation>
    </message>
    <message>
        <source>Quantas imagens baixar ao mesmo tempo. Mais é mais rápido; se o PACS reclamar, diminua.</source>
        <translation>Cuántas imágenes descargar a la vez. Más es más rápido; si el PACS protesta, reduzca.</translation>
    </message>
    <message>
        <source>Salvar assim?</source>
        <translation>¿Guardar así?</translation>
    </message>
    <message>
        <source>A busca vai pela porta DICOM da linha (AE %1, porta %2) e cada imagem vem de %3. Senha guardada só neste computador.</source>
        <translation>La búsqueda va por el puerto DICOM de la fila (AE %1, puerto %2) y cada imagen viene de %3. Contraseña guardada solo en este equipo.</translation>
    </message>
    <message>
        <source>DICOMweb (WADO-RS e QIDO-RS)</source>
        <translation>DICOMweb (WADO-RS y QIDO-RS)</translation>
    </message>
    <message>
        <source>URL DICOMweb:</source>
        <translation>URL DICOMweb:</translation>
    </message>
    <message>
        <source>Porta HTTP:</source>
        <translation>Puerto HTTP:</translation>
    </message>
    <message>
        <source>Porta HTTP do servidor web do PACS (não é a porta DIMSE)</source>
        <translation>Puerto HTTP del servidor web del PACS (no es el puerto DIMSE)</translation>
    </message>
    <message>
        <source>Outro</source>
        <translation>Otro</translation>
    </message>
    <message>
        <source>Preencher pelo PACS:</source>
        <translation>Completar según el PACS:</translation>
    </message>
    <message>
        <source>Nenhuma</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>Usuário e senha</source>
        <translation>Usuario y contraseña</translation>
    </message>
    <message>
        <source>Token (Bearer)</source>
        <translation>Token (Bearer)</translation>
    </message>
    <message>
        <source>Autenticação:</source>
        <translation>Autenticación:</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>Usuario:</translation>
    </message>
    <message>
        <source>Senha:</source>
        <translation>Contraseña:</translation>
    </message>
    <message>
        <source>Token:</source>
        <translation>Token:</translation>
    </message>
    <message>
        <source>Downloads em paralelo:</source>
        <translation>Descargas en paralelo:</translation>
    </message>
    <message>
        <source>Com &quot;Baixar por: WADO-RS&quot;, a busca deste servidor vai por QIDO-RS e o download por WADO-RS. A senha e o token ficam guardados só neste computador.</source>
        <translation>Con &quot;Descargar por: WADO-RS&quot;, la búsqueda de este servidor va por QIDO-RS y la descarga por WADO-RS. La contraseña y el token se guardan solo en este equipo.</translation>
    </message>
    <message>
        <source>Testar DICOMweb</source>
        <translation>Probar DICOMweb</translation>
    </message>
    <message>
        <source>Testando...</source>
        <translation>Probando...</translation>
    </message>
    <message>
        <source>Caminho do WADO:</source>
        <translation>Ruta de WADO:</translation>
    </message>
    <message>
        <source>Porta do WADO:</source>
        <translation>Puerto de WADO:</translation>
    </message>
    <message>
        <source>Criptografia:</source>
        <translation>Cifrado:</translation>
    </message>
    <message>
        <source>Usuário HTTP:</source>
        <translation>Usuario HTTP:</translation>
    </message>
    <message>
        <source>Senha HTTP:</source>
        <translation>Contraseña HTTP:</translation>
    </message>
</context>
<context>
    <name>qd::app::PaneContextMenu</name>
    <message>
        <source>Comprimento (d)</source>
        <translation>Longitud (d)</translation>
    </message>
    <message>
        <source>Comprimento livre (desenhe a linha ou curva)</source>
        <translation>Longitud libre (dibuje la línea o curva)</translation>
    </message>
    <message>
        <source>Ângulo</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Ângulo Cobb</source>
        <translation>Ángulo de Cobb</translation>
    </message>
    <message>
        <source>Bidirecional</source>
        <translation>Bidireccional</translation>
    </message>
    <message>
        <source>TA-GT medidas perpendiculares</source>
        <translation>TA-GT medidas perpendiculares</translation>
    </message>
    <message>
        <source>Seta direta (q)</source>
        <translation>Flecha recta (q)</translation>
    </message>
    <message>
        <source>Anotação</source>
        <translation>Anotación</translation>
    </message>
    <message>
        <source>Retângulo</source>
        <translation>Rectángulo</translation>
    </message>
    <message>
        <source>Círculo</source>
        <translation>Círculo</translation>
    </message>
    <message>
        <source>Elipse (e)</source>
        <translation>Elipse (e)</translation>
    </message>
    <message>
        <source>Ellipse Angle ROI</source>
        <translation>ROI de elipse con ángulo</translation>
    </message>
    <message>
        <source>ROI livre</source>
        <translation>ROI libre</translation>
    </message>
    <message>
        <source>ROI polígono</source>
        <translation>ROI polígono</translation>
    </message>
    <message>
        <source>Rotular a coluna</source>
        <translation>Etiquetar la columna</translation>
    </message>
    <message>
        <source>Região 3D</source>
        <translation>Región 3D</translation>
    </message>
    <message>
        <source>Nódulo (1 clique)</source>
        <translation>Nódulo (1 clic)</translation>
    </message>
    <message>
        <source>Contraste</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Rolar</source>
        <translation>Desplazar</translation>
    </message>
    <message>
        <source>Mover</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Aumentar</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Rotacionar</source>
        <translation>Rotar</translation>
    </message>
    <message>
        <source>Apagar o último ponto	%1</source>
        <translation>Borrar el último punto	%1</translation>
    </message>
    <message>
        <source>Apagar todos os pontos</source>
        <translation>Borrar todos los puntos</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Apagar esta medida?</source>
        <translation>¿Borrar esta medida?</translation>
    </message>
    <message>
        <source>Apagar esta medida (%1)?</source>
        <translation>¿Borrar esta medida (%1)?</translation>
    </message>
    <message>
        <source>Mais opções</source>
        <translation>Más opciones</translation>
    </message>
    <message>
        <source>Enviar para o laudo</source>
        <translation>Enviar al informe</translation>
    </message>
    <message>
        <source>Abre o laudo com esta medida como frase para conferir e inserir</source>
        <translation>Abre el informe con esta medida como frase para revisar e insertar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Medida apagada · %1 desfaz</source>
        <translation>Medida borrada · %1 deshace</translation>
    </message>
    <message>
        <source>Séries</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>(sem descrição)</source>
        <translation>(sin descripción)</translation>
    </message>
    <message>
        <source>%1  ·  Série %2 | %3 | %4 img</source>
        <translation>%1  ·  Serie %2 | %3 | %4 img</translation>
    </message>
    <message>
        <source>Colar medição</source>
        <translation>Pegar medición</translation>
    </message>
    <message>
        <source>Copiar imagem</source>
        <translation>Copiar imagen</translation>
    </message>
    <message>
        <source>Adicionar ao laudo em PDF</source>
        <translation>Añadir al informe en PDF</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>ROI</source>
        <translation>ROI</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Diseño</translation>
    </message>
    <message>
        <source>Apagar medidas desta imagem</source>
        <translation>Borrar las medidas de esta imagen</translation>
    </message>
    <message>
        <source>Pôr ponto aqui (contorno)</source>
        <translation>Poner un punto aquí (contorno)</translation>
    </message>
    <message>
        <source>Põe um ponto no contorno, no lugar do clique; a forma não muda até você arrastá-lo</source>
        <translation>Pone un punto en el contorno, donde hizo clic; la forma no cambia hasta que lo arrastre</translation>
    </message>
    <message>
        <source>Apagar ponto (contorno)</source>
        <translation>Borrar punto (contorno)</translation>
    </message>
    <message>
        <source>Tira este ponto do contorno (fica com pelo menos 3); Desfazer traz de volta</source>
        <translation>Quita este punto del contorno (quedan al menos 3); Deshacer lo devuelve</translation>
    </message>
    <message>
        <source>Apagar a curva (MPR curvo)</source>
        <translation>Borrar la curva (MPR curvo)</translation>
    </message>
    <message>
        <source>Desfazer (medida ou processamento)	%1</source>
        <translation>Deshacer (medida o procesamiento)	%1</translation>
    </message>
    <message>
        <source>Nada para desfazer nesta série</source>
        <translation>Nada que deshacer en esta serie</translation>
    </message>
    <message>
        <source>Fechar quadro</source>
        <translation>Cerrar cuadro</translation>
    </message>
    <message>
        <source>Mais</source>
        <translation>Más</translation>
    </message>
</context>
<context>
    <name>qd::app::PaneLoadCover</name>
    <message>
        <source>Imagem %1 sem dados; mostrando a %2</source>
        <translation>Imagen %1 sin datos; mostrando la %2</translation>
    </message>
    <message>
        <source>Imagem %1 carregando; mostrando a %2</source>
        <translation>Imagen %1 cargando; mostrando la %2</translation>
    </message>
    <message>
        <source>Carregando a série: %1 de %2 imagens (faltam %3)</source>
        <translation>Cargando la serie: %1 de %2 imágenes (faltan %3)</translation>
    </message>
</context>
<context>
    <name>qd::app::PreferencesDialog</name>
    <message>
        <source>Preferências</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>As páginas de preferências ainda não estão disponíveis nesta versão do Orvane Pro.</source>
        <translation>Las páginas de preferencias aún no están disponibles en esta versión de Orvane Pro.</translation>
    </message>
</context>
<context>
    <name>qd::app::PreviewImage</name>
    <message>
        <source>Rolar a série (arrastar)</source>
        <translation>Desplazar la serie (arrastrar)</translation>
    </message>
    <message>
        <source>Arraste ou use a roda para percorrer a série</source>
        <translation>Arrastre o use la rueda para recorrer la serie</translation>
    </message>
    <message>
        <source>Mover a imagem (arrastar; também botão do meio)</source>
        <translation>Mover la imagen (arrastrar; también botón central)</translation>
    </message>
    <message>
        <source>Arraste para mover a imagem</source>
        <translation>Arrastre para mover la imagen</translation>
    </message>
    <message>
        <source>Zoom (arrastar; também Ctrl+roda ou pinça)</source>
        <translation>Zoom (arrastrar; también Ctrl+rueda o pellizco)</translation>
    </message>
    <message>
        <source>Arraste para cima ou para baixo para ampliar</source>
        <translation>Arrastre hacia arriba o abajo para ampliar</translation>
    </message>
    <message>
        <source>Janela/nível (arrastar; também botão direito)</source>
        <translation>Ventana/nivel (arrastrar; también botón derecho)</translation>
    </message>
    <message>
        <source>Arraste: horizontal = largura, vertical = nível</source>
        <translation>Arrastre: horizontal = ancho, vertical = nivel</translation>
    </message>
    <message>
        <source>Distância</source>
        <translation>Distancia</translation>
    </message>
    <message>
        <source>Arraste de um ponto ao outro</source>
        <translation>Arrastre de un punto al otro</translation>
    </message>
    <message>
        <source>ROI elíptica: área, média e desvio</source>
        <translation>ROI elíptica: área, media y desviación</translation>
    </message>
    <message>
        <source>Arraste para desenhar a elipse</source>
        <translation>Arrastre para dibujar la elipse</translation>
    </message>
    <message>
        <source>Apagar as medidas e voltar o zoom e a janela</source>
        <translation>Borrar las medidas y restablecer el zoom y la ventana</translation>
    </message>
    <message>
        <source>Área %1 cm²%2</source>
        <translation>Área %1 cm²%2</translation>
    </message>
    <message>
        <source>Média %1%2</source>
        <translation>Media %1%2</translation>
    </message>
    <message>
        <source>DP %1</source>
        <translation>DE %1</translation>
    </message>
</context>
<context>
    <name>qd::app::ReadingQueue</name>
    <message>
        <source>Fila de leitura: de volta ao exame lido antes.</source>
        <translation>Cola de lectura: de vuelta al examen leído antes.</translation>
    </message>
    <message>
        <source>Este é o primeiro exame da lista.</source>
        <translation>Este es el primer examen de la lista.</translation>
    </message>
    <message>
        <source>Nada antes deste na lista, com o filtro de agora.</source>
        <translation>Nada antes de este en la lista, con el filtro actual.</translation>
    </message>
    <message>
        <source>Fila de leitura: exame %1 de %2 da lista.</source>
        <translation>Cola de lectura: examen %1 de %2 de la lista.</translation>
    </message>
    <message>
        <source>Fim da lista: nenhum exame sem laudo depois deste.</source>
        <translation>Fin de la lista: ningún examen sin informe después de este.</translation>
    </message>
    <message>
        <source>Conferindo no RIS...</source>
        <translation>Consultando el RIS...</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportBrandingDialog</name>
    <message>
        <source>Linha de assinatura no fim do laudo</source>
        <translation>Línea de firma al final del informe</translation>
    </message>
    <message>
        <source>Modelo dos laudos em PDF</source>
        <translation>Plantilla de los informes en PDF</translation>
    </message>
    <message>
        <source>endereço · telefone</source>
        <translation>dirección · teléfono</translation>
    </message>
    <message>
        <source>site, e-mail ou outra linha no rodapé</source>
        <translation>sitio web, correo u otra línea en el pie de página</translation>
    </message>
    <message>
        <source>Logo e dados da clínica no alto, assinatura do médico no fim e o rodapé, iguais em todos os laudos em PDF das ferramentas (laudo estruturado).</source>
        <translation>Logotipo y datos de la clínica arriba, firma del médico al final y el pie de página, iguales en todos los informes en PDF de las herramientas (informe estructurado).</translation>
    </message>
    <message>
        <source>Clínica</source>
        <translation>Clínica</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Escolher...</source>
        <translation>Elegir...</translation>
    </message>
    <message>
        <source>Tirar</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logotipo</translation>
    </message>
    <message>
        <source>Médico</source>
        <translation>Médico</translation>
    </message>
    <message>
        <source>Rodapé</source>
        <translation>Pie de página</translation>
    </message>
    <message>
        <source>Como fica o alto da página:</source>
        <translation>Cómo queda la parte superior de la página:</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Logo da clínica</source>
        <translation>Logotipo de la clínica</translation>
    </message>
    <message>
        <source>Imagens (*.png *.jpg *.jpeg *.svg *.bmp)</source>
        <translation>Imágenes (*.png *.jpg *.jpeg *.svg *.bmp)</translation>
    </message>
    <message>
        <source>(nome da clínica)</source>
        <translation>(nombre de la clínica)</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportDialog</name>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Gerar PDF</source>
        <translation>Generar PDF</translation>
    </message>
    <message>
        <source>Aceitar o trecho</source>
        <translation>Aceptar el fragmento</translation>
    </message>
    <message>
        <source>Ir à próxima sugestão</source>
        <translation>Ir a la próxima sugerencia</translation>
    </message>
    <message>
        <source>Rejeitar o trecho</source>
        <translation>Rechazar el fragmento</translation>
    </message>
    <message>
        <source>Aceitar tudo</source>
        <translation>Aceptar todo</translation>
    </message>
    <message>
        <source>O arquivo do laudo estava vazio: a última versão guardada foi aberta no editor, ainda não salva.</source>
        <translation>El archivo del informe estaba vacío: la última versión guardada se abrió en el editor, aún sin guardar.</translation>
    </message>
    <message>
        <source>Laudo ilegível</source>
        <translation>Informe ilegible</translation>
    </message>
    <message>
        <source>O arquivo do laudo existe mas não pôde ser lido. Ele foi preservado e nada será gravado sobre ele.</source>
        <translation>El archivo del informe existe pero no se pudo leer. Se preservó y no se grabará nada sobre él.</translation>
    </message>
    <message>
        <source>Não foi possível ler o laudo salvo deste exame (%1). O arquivo foi preservado; este editor fica só para leitura.</source>
        <translation>No se pudo leer el informe guardado de este examen (%1). El archivo se preservó; este editor queda solo para lectura.</translation>
    </message>
    <message>
        <source>Paciente</source>
        <translation>Paciente</translation>
    </message>
    <message>
        <source>Data de nascimento</source>
        <translation>Fecha de nacimiento</translation>
    </message>
    <message>
        <source>ID do paciente</source>
        <translation>ID del paciente</translation>
    </message>
    <message>
        <source>Número do acesso</source>
        <translation>Número de acceso</translation>
    </message>
    <message>
        <source>Data do exame</source>
        <translation>Fecha del examen</translation>
    </message>
    <message>
        <source>Médico solicitante</source>
        <translation>Médico solicitante</translation>
    </message>
    <message>
        <source>Editor de Laudos</source>
        <translation>Editor de Informes</translation>
    </message>
    <message>
        <source>Este laudo tem alterações de %1 que não foram salvas. Recuperar essas alterações?</source>
        <translation>Este informe tiene cambios de %1 que no se guardaron. ¿Recuperar esos cambios?</translation>
    </message>
    <message>
        <source>Salvar o laudo (%1)</source>
        <translation>Guardar el informe (%1)</translation>
    </message>
    <message>
        <source>Conferir</source>
        <translation>Revisar</translation>
    </message>
    <message>
        <source>Confere o laudo antes de assinar</source>
        <translation>Revisa el informe antes de firmar</translation>
    </message>
    <message>
        <source>Conferir medidas</source>
        <translation>Revisar medidas</translation>
    </message>
    <message>
        <source>Compara as medidas do texto com as da imagem</source>
        <translation>Compara las medidas del texto con las de la imagen</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Versões salvas deste laudo</source>
        <translation>Versiones guardadas de este informe</translation>
    </message>
    <message>
        <source>Modelos</source>
        <translation>Plantillas</translation>
    </message>
    <message>
        <source>Modelos de laudo para este exame</source>
        <translation>Plantillas de informe para este examen</translation>
    </message>
    <message>
        <source>Sugeridos para este exame</source>
        <translation>Sugeridas para este examen</translation>
    </message>
    <message>
        <source>(sem nome)</source>
        <translation>(sin nombre)</translation>
    </message>
    <message>
        <source>Nenhum modelo na biblioteca</source>
        <translation>Ninguna plantilla en la biblioteca</translation>
    </message>
    <message>
        <source>Biblioteca de modelos…</source>
        <translation>Biblioteca de plantillas…</translation>
    </message>
    <message>
        <source>Tirar as marcas de conferir</source>
        <translation>Quitar las marcas de revisión</translation>
    </message>
    <message>
        <source>Imagens</source>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>Copiar laudo</source>
        <translation>Copiar informe</translation>
    </message>
    <message>
        <source>Copia o texto do laudo, do título à conclusão</source>
        <translation>Copia el texto del informe, del título a la conclusión</translation>
    </message>
    <message>
        <source>Laudo copiado.</source>
        <translation>Informe copiado.</translation>
    </message>
    <message>
        <source>Copiar laudo e imagens</source>
        <translation>Copiar informe e imágenes</translation>
    </message>
    <message>
        <source>Copia o texto e as imagens do laudo</source>
        <translation>Copia el texto y las imágenes del informe</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Salvar o laudo em PDF (%1)</source>
        <translation>Guardar el informe en PDF (%1)</translation>
    </message>
    <message>
        <source>Aceitar todas as sugestões</source>
        <translation>Aceptar todas las sugerencias</translation>
    </message>
    <message>
        <source>Relatório da IA</source>
        <translation>Informe de la IA</translation>
    </message>
    <message>
        <source>Abre o relatório de achados da IA deste exame</source>
        <translation>Abre el informe de hallazgos de la IA de este examen</translation>
    </message>
    <message>
        <source>Laudo em PDF</source>
        <translation>Informe en PDF</translation>
    </message>
    <message>
        <source>Abre o laudo automático deste exame</source>
        <translation>Abre el informe automático de este examen</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Negrito</source>
        <translation>Negrita</translation>
    </message>
    <message>
        <source>I</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Itálico</source>
        <translation>Cursiva</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Sublinhado</source>
        <translation>Subrayado</translation>
    </message>
    <message>
        <source>Lista com marcadores</source>
        <translation>Lista con viñetas</translation>
    </message>
    <message>
        <source>Medidas da tela</source>
        <translation>Medidas de la pantalla</translation>
    </message>
    <message>
        <source>Insere as medidas da imagem ativa como lista</source>
        <translation>Inserta las medidas de la imagen activa como lista</translation>
    </message>
    <message>
        <source>O laudo vai ficar bem menor que a versão salva. Salvar mesmo assim?</source>
        <translation>El informe quedará mucho más corto que la versión guardada. ¿Guardar de todos modos?</translation>
    </message>
    <message>
        <source>Salvo: %1 palavras. Agora: %2. A versão salva continua no Histórico.</source>
        <translation>Guardado: %1 palabras. Ahora: %2. La versión guardada sigue en el Historial.</translation>
    </message>
    <message>
        <source>Salvar mesmo assim</source>
        <translation>Guardar de todos modos</translation>
    </message>
    <message>
        <source>O laudo salvo deste exame não pôde ser lido e foi preservado: nada é gravado sobre ele.</source>
        <translation>El informe guardado de este examen no se pudo leer y se preservó: no se graba nada sobre él.</translation>
    </message>
    <message>
        <source>Não foi possível salvar o laudo. O texto continua no editor e no rascunho de segurança.</source>
        <translation>No se pudo guardar el informe. El texto sigue en el editor y en el borrador de seguridad.</translation>
    </message>
    <message numerus="yes">
        <source>Salvo · Sovra aprendeu %n frase(s)</source>
        <translation>
            <numerusform>Guardado · Sovra aprendió %n frase</numerusform>
            <numerusform>Guardado · Sovra aprendió %n frases</numerusform>
        </translation>
    </message>
    <message>
        <source>Frases que você reescreveu viraram preferência de redação do Sovra (só para você). Ver ou apagar: Preferências › Automático › Ver correções aprendidas.</source>
        <translation>Las frases que usted reescribió se volvieron preferencias de redacción de Sovra (solo para usted). Ver o borrar: Preferencias › Automático › Ver correcciones aprendidas.</translation>
    </message>
    <message>
        <source>Salvar as alterações do laudo?</source>
        <translation>¿Guardar los cambios del informe?</translation>
    </message>
    <message>
        <source>Não foi possível salvar o laudo.</source>
        <translation>No se pudo guardar el informe.</translation>
    </message>
    <message>
        <source>O texto ficou no rascunho de segurança e volta quando o laudo for aberto de novo.</source>
        <translation>El texto quedó en el borrador de seguridad y vuelve cuando el informe se abra de nuevo.</translation>
    </message>
    <message>
        <source>Nem o rascunho de segurança pôde ser gravado: descartar perde o texto desta tela.</source>
        <translation>Ni siquiera el borrador de seguridad se pudo grabar: descartar pierde el texto de esta pantalla.</translation>
    </message>
    <message>
        <source>Versão restaurada no editor; ainda não foi salva.</source>
        <translation>Versión restaurada en el editor; aún no se guardó.</translation>
    </message>
    <message numerus="yes">
        <source>%n imagem(ns) não pôde(puderam) ser gravada(s) na pasta do laudo: ela(s) fica(m) no texto só até fechar.</source>
        <translation>
            <numerusform>%n imagen no se pudo grabar en la carpeta del informe: queda en el texto solo hasta cerrar.</numerusform>
            <numerusform>%n imágenes no se pudieron grabar en la carpeta del informe: quedan en el texto solo hasta cerrar.</numerusform>
        </translation>
    </message>
    <message>
        <source>↗ abrir imagem</source>
        <translation>↗ abrir imagen</translation>
    </message>
    <message>
        <source>A leitura em voz alta ainda não está disponível nesta versão.</source>
        <translation>La lectura en voz alta aún no está disponible en esta versión.</translation>
    </message>
    <message>
        <source>%1 a conferir ✓</source>
        <translation>%1 por revisar ✓</translation>
    </message>
    <message>
        <source>1 trecho para conferir</source>
        <translation>1 fragmento por revisar</translation>
    </message>
    <message>
        <source>%1 trechos para conferir</source>
        <translation>%1 fragmentos por revisar</translation>
    </message>
    <message numerus="yes">
        <source>Inserir as %n imagem(ns)-chave que vão com o laudo (marcadas com K; limite em Preferências › Medidas), como estão na tela.</source>
        <translation>
            <numerusform>Insertar la %n imagen clave que va con el informe (marcada con K; límite en Preferencias › Medidas), como está en la pantalla.</numerusform>
            <numerusform>Insertar las %n imágenes clave que van con el informe (marcadas con K; límite en Preferencias › Medidas), como están en la pantalla.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nenhuma imagem-chave para o laudo: marque o corte com K (com a seta ou a medida na tela) e ela entra aqui.</source>
        <translation>Ninguna imagen clave para el informe: marque el corte con K (con la flecha o la medida en pantalla) y entra aquí.</translation>
    </message>
    <message>
        <source>Salvo</source>
        <translation>Guardado</translation>
    </message>
    <message>
        <source>Salvo neste computador</source>
        <translation>Guardado en este equipo</translation>
    </message>
    <message>
        <source>Erro ao salvar</source>
        <translation>Error al guardar</translation>
    </message>
    <message>
        <source>Não foi possível salvar</source>
        <translation>No se pudo guardar</translation>
    </message>
    <message>
        <source>Não salvo</source>
        <translation>No guardado</translation>
    </message>
    <message>
        <source>Alterações não salvas (o rascunho de segurança é gravado sozinho)</source>
        <translation>Cambios no guardados (el borrador de seguridad se graba solo)</translation>
    </message>
    <message>
        <source>Laudo</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>Nenhuma sugestão do Sovra para conferir</source>
        <translation>Ninguna sugerencia de Sovra por revisar</translation>
    </message>
    <message>
        <source>Ponha o cursor num trecho marcado (%1: próxima)</source>
        <translation>Ponga el cursor en un fragmento marcado (%1: siguiente)</translation>
    </message>
    <message>
        <source>Trecho aceito · faltam %1</source>
        <translation>Fragmento aceptado · faltan %1</translation>
    </message>
    <message>
        <source>Rascunho do Sovra conferido</source>
        <translation>Borrador de Sovra revisado</translation>
    </message>
    <message>
        <source>Trecho rejeitado (%1 volta)</source>
        <translation>Fragmento rechazado (%1 lo recupera)</translation>
    </message>
    <message>
        <source>Todas as sugestões aceitas (%1 desfaz)</source>
        <translation>Todas las sugerencias aceptadas (%1 deshace)</translation>
    </message>
    <message numerus="yes">
        <source>Ferramentas: %n a conferir</source>
        <translation>
            <numerusform>Herramientas: %n por revisar</numerusform>
            <numerusform>Herramientas: %n por revisar</numerusform>
        </translation>
    </message>
    <message>
        <source>Clique para ver a lista ao lado do texto, com &quot;Ir&quot; em cada item. Não impede salvar, copiar nem gerar o PDF.</source>
        <translation>Haga clic para ver la lista junto al texto, con &quot;Ir&quot; en cada elemento. No impide guardar, copiar ni generar el PDF.</translation>
    </message>
    <message>
        <source>Laudo e 1 imagem copiados</source>
        <translation>Informe y 1 imagen copiados</translation>
    </message>
    <message>
        <source>Laudo e %1 imagens copiados</source>
        <translation>Informe y %1 imágenes copiados</translation>
    </message>
    <message>
        <source>Laudo copiado (sem imagens)</source>
        <translation>Informe copiado (sin imágenes)</translation>
    </message>
    <message>
        <source>Copiando…</source>
        <translation>Copiando…</translation>
    </message>
    <message>
        <source>Texto do laudo copiado</source>
        <translation>Texto del informe copiado</translation>
    </message>
    <message>
        <source>1 imagem não copiada: capturada fora do modo anônimo</source>
        <translation>1 imagen no copiada: capturada fuera del modo anónimo</translation>
    </message>
    <message>
        <source>%1 imagens não copiadas: capturadas fora do modo anônimo</source>
        <translation>%1 imágenes no copiadas: capturadas fuera del modo anónimo</translation>
    </message>
    <message>
        <source>1 imagem não copiada no modo anônimo</source>
        <translation>1 imagen no copiada en el modo anónimo</translation>
    </message>
    <message>
        <source>%1 imagens não copiadas no modo anônimo</source>
        <translation>%1 imágenes no copiadas en el modo anónimo</translation>
    </message>
    <message>
        <source>Imagem omitida no modo anônimo</source>
        <translation>Imagen omitida en el modo anónimo</translation>
    </message>
    <message>
        <source>Salvar laudo em PDF</source>
        <translation>Guardar informe en PDF</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
    <message>
        <source>PDF salvo · 1 imagem omitida no modo anônimo</source>
        <translation>PDF guardado · 1 imagen omitida en el modo anónimo</translation>
    </message>
    <message>
        <source>PDF salvo · %1 imagens omitidas no modo anônimo</source>
        <translation>PDF guardado · %1 imágenes omitidas en el modo anónimo</translation>
    </message>
    <message>
        <source>Anexo: </source>
        <translation>Anexo: </translation>
    </message>
    <message>
        <source>%1 (PDF)</source>
        <translation>%1 (PDF)</translation>
    </message>
    <message>
        <source>Medidas → laudo</source>
        <translation>Medidas → informe</translation>
    </message>
    <message>
        <source>Lista todas as medidas do exame como frases para conferir e inserir em &quot;Achados:&quot;</source>
        <translation>Lista todas las medidas del examen como frases para revisar e insertar en &quot;Achados:&quot;</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportEditor</name>
    <message>
        <source>Este link aponta para um arquivo que não é anexo do laudo: não foi aberto.</source>
        <translation>Este enlace apunta a un archivo que no es anexo del informe: no se abrió.</translation>
    </message>
    <message>
        <source>Um achado por linha</source>
        <translation>Un hallazgo por línea</translation>
    </message>
    <message>
        <source>Quebra a linha depois de cada frase no parágrafo do cursor (ou na seleção). O texto não muda; Desfazer volta.</source>
        <translation>Corta la línea después de cada frase en el párrafo del cursor (o en la selección). El texto no cambia; Deshacer vuelve.</translation>
    </message>
    <message>
        <source>Sugestão — conferir (Sovra).
%1 aceita o trecho · %2 rejeita · %3 próxima · %4 aceita tudo</source>
        <translation>Sugerencia — revisar (Sovra).
%1 acepta el fragmento · %2 rechaza · %3 siguiente · %4 acepta todo</translation>
    </message>
    <message>
        <source>Colar</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>O conteúdo colado é muito complexo. Cole como texto simples.</source>
        <translation>El contenido pegado es demasiado complejo. Péguelo como texto simple.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportHistoryPanel</name>
    <message>
        <source>&lt;b&gt;Histórico&lt;/b&gt;</source>
        <translation>&lt;b&gt;Historial&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Cada estado salvo do laudo, do mais novo ao mais antigo. Escolha um para comparar com o texto da tela; Restaurar põe a versão no editor sem salvar.</source>
        <translation>Cada estado guardado del informe, del más nuevo al más antiguo. Elija uno para compararlo con el texto de la pantalla; Restaurar pone la versión en el editor sin guardar.</translation>
    </message>
    <message>
        <source>Fechar o histórico</source>
        <translation>Cerrar el historial</translation>
    </message>
    <message>
        <source>Restaurar no editor</source>
        <translation>Restaurar en el editor</translation>
    </message>
    <message>
        <source>Põe esta versão no editor. O texto atual fica guardado no histórico; nada é salvo até você salvar.</source>
        <translation>Pone esta versión en el editor. El texto actual queda guardado en el historial; nada se guarda hasta que usted guarde.</translation>
    </message>
    <message>
        <source>Lendo as versões...</source>
        <translation>Leyendo las versiones...</translation>
    </message>
    <message>
        <source> (atual)</source>
        <translation> (actual)</translation>
    </message>
    <message numerus="yes">
        <source>%n palavra(s): %1</source>
        <translation>
            <numerusform>%n palabra: %1</numerusform>
            <numerusform>%n palabras: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Nenhuma versão salva ainda.</source>
        <translation>Ninguna versión guardada aún.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportImageActions</name>
    <message>
        <source>+ Laudo</source>
        <translation>+ Informe</translation>
    </message>
    <message>
        <source>Adicionar esta imagem ao laudo em PDF</source>
        <translation>Añadir esta imagen al informe en PDF</translation>
    </message>
    <message>
        <source>A imagem é de outro exame — abra o laudo desse exame.</source>
        <translation>La imagen es de otro examen — abra el informe de ese examen.</translation>
    </message>
    <message>
        <source>Série %1 · imagem %2</source>
        <translation>Serie %1 · imagen %2</translation>
    </message>
    <message>
        <source>Imagem %1</source>
        <translation>Imagen %1</translation>
    </message>
    <message>
        <source>Imagem adicionada ao laudo em PDF</source>
        <translation>Imagen añadida al informe en PDF</translation>
    </message>
    <message>
        <source>Laudos estruturados</source>
        <translation>Informes estructurados</translation>
    </message>
    <message>
        <source>Nenhuma ferramenta avançada rodou neste estudo</source>
        <translation>Ninguna herramienta avanzada se ejecutó en este estudio</translation>
    </message>
    <message>
        <source>Imagem da tela para o laudo (PDF)...</source>
        <translation>Imagen de la pantalla para el informe (PDF)...</translation>
    </message>
    <message>
        <source>Reconstrução 3D</source>
        <translation>Reconstrucción 3D</translation>
    </message>
    <message>
        <source>Reconstrução tridimensional por renderização de volume a partir da série axial; imagem ilustrativa, a análise diagnóstica é feita nos cortes.</source>
        <translation>Reconstrucción tridimensional por renderizado de volumen a partir de la serie axial; imagen ilustrativa, el análisis diagnóstico se hace en los cortes.</translation>
    </message>
    <message>
        <source>Imagem do exame</source>
        <translation>Imagen del examen</translation>
    </message>
    <message>
        <source>Imagem do quadro ativo, com as medidas e anotações à vista.</source>
        <translation>Imagen del cuadro activo, con las medidas y anotaciones a la vista.</translation>
    </message>
    <message>
        <source>Série: %1.</source>
        <translation>Serie: %1.</translation>
    </message>
    <message>
        <source>Imagem do quadro na hora da análise</source>
        <translation>Imagen del cuadro en el momento del análisis</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportMeasureCheck</name>
    <message>
        <source>&lt;b&gt;Medidas&lt;/b&gt;</source>
        <translation>&lt;b&gt;Medidas&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Confere as medidas citadas no texto com as feitas na imagem deste exame: o número (±1 mm ou 10%), o lado e o órgão, quando dá para saber. Sem nome na medida, o lado sai da posição na imagem. É uma sugestão para conferir: o texto nunca muda sozinho.</source>
        <translation>Revisa las medidas citadas en el texto frente a las hechas en la imagen de este examen: el número (±1 mm o 10%), el lado y el órgano, cuando se pueden saber. Sin nombre en la medida, el lado sale de la posición en la imagen. Es una sugerencia para revisar: el texto nunca cambia solo.</translation>
    </message>
    <message>
        <source>Fechar a conferência</source>
        <translation>Cerrar la revisión</translation>
    </message>
    <message>
        <source>Sugestão — conferir.</source>
        <translation>Sugerencia — revisar.</translation>
    </message>
    <message numerus="yes">
        <source>&lt;b&gt;Medidas&lt;/b&gt; — %n aviso(s)</source>
        <translation>
            <numerusform>&lt;b&gt;Medidas&lt;/b&gt; — %n aviso</numerusform>
            <numerusform>&lt;b&gt;Medidas&lt;/b&gt; — %n avisos</numerusform>
        </translation>
    </message>
    <message>
        <source>Nenhuma medida feita na imagem deste exame para conferir.</source>
        <translation>Ninguna medida hecha en la imagen de este examen para revisar.</translation>
    </message>
    <message>
        <source>Clique para ir ao trecho do texto. O texto não muda: você decide.</source>
        <translation>Haga clic para ir al fragmento del texto. El texto no cambia: usted decide.</translation>
    </message>
    <message>
        <source>Clique para abrir a medida na imagem e ir ao trecho do texto. O texto não muda: você decide.</source>
        <translation>Haga clic para abrir la medida en la imagen e ir al fragmento del texto. El texto no cambia: usted decide.</translation>
    </message>
    <message>
        <source>O texto não cita medidas para conferir.</source>
        <translation>El texto no cita medidas para revisar.</translation>
    </message>
    <message>
        <source>As medidas do texto conferem com a imagem.</source>
        <translation>Las medidas del texto coinciden con la imagen.</translation>
    </message>
    <message>
        <source>Na imagem, fora do texto:</source>
        <translation>En la imagen, fuera del texto:</translation>
    </message>
    <message>
        <source>Medida feita na imagem que o laudo não cita. Clique para abrir na imagem.</source>
        <translation>Medida hecha en la imagen que el informe no cita. Haga clic para abrirla en la imagen.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportPdfChoicesDialog</name>
    <message>
        <source>Imagem</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>não informado</source>
        <translation>no informado</translation>
    </message>
    <message>
        <source>ausente</source>
        <translation>ausente</translation>
    </message>
    <message>
        <source>presente</source>
        <translation>presente</translation>
    </message>
    <message>
        <source>Gerar PDF</source>
        <translation>Generar PDF</translation>
    </message>
    <message>
        <source>Imagens no PDF (opcional)</source>
        <translation>Imágenes en el PDF (opcional)</translation>
    </message>
    <message>
        <source>Adicionar quadro atual</source>
        <translation>Añadir cuadro actual</translation>
    </message>
    <message>
        <source>Adicionar arquivo de imagem…</source>
        <translation>Añadir archivo de imagen…</translation>
    </message>
    <message>
        <source>Remover</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Incluir nome do paciente (nos dados de identificação)</source>
        <translation>Incluir el nombre del paciente (en los datos de identificación)</translation>
    </message>
    <message>
        <source>Médico</source>
        <translation>Médico</translation>
    </message>
    <message>
        <source>Mastectomia %1</source>
        <translation>Mastectomía %1</translation>
    </message>
    <message>
        <source>Mamas</source>
        <translation>Mamas</translation>
    </message>
    <message>
        <source>Linfonodomegalia axilar D</source>
        <translation>Adenomegalia axilar D</translation>
    </message>
    <message>
        <source>Linfonodomegalia axilar E</source>
        <translation>Adenomegalia axilar I</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>O quadro ativo não mostra este exame.</source>
        <translation>El cuadro activo no muestra este estudio.</translation>
    </message>
    <message>
        <source>Quadro atual</source>
        <translation>Cuadro actual</translation>
    </message>
    <message>
        <source>Imagem para o PDF</source>
        <translation>Imagen para el PDF</translation>
    </message>
    <message>
        <source>Imagens (*.png *.jpg *.jpeg *.bmp *.tif *.tiff)</source>
        <translation>Imágenes (*.png *.jpg *.jpeg *.bmp *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Não foi possível abrir essa imagem.</source>
        <translation>No se pudo abrir esa imagen.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportRoom</name>
    <message>
        <source>Abra um estudo para escrever o laudo.</source>
        <translation>Abra un estudio para escribir el informe.</translation>
    </message>
    <message>
        <source>Link não aberto: daqui só se abrem imagens do visualizador web.</source>
        <translation>Enlace no abierto: desde aquí solo se abren imágenes del visor web.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportTemplateDialog</name>
    <message>
        <source>Modelos de laudo</source>
        <translation>Plantillas de informe</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Modalidade</source>
        <translation>Modalidad</translation>
    </message>
    <message>
        <source>Palavras da descrição do exame que chamam este modelo, separadas por vírgula; com &quot;-&quot; na frente, excluem.</source>
        <translation>Palabras de la descripción del examen que llaman esta plantilla, separadas por comas; con &quot;-&quot; delante, la excluyen.</translation>
    </message>
    <message>
        <source>Palavras-chave</source>
        <translation>Palabras clave</translation>
    </message>
    <message>
        <source>Descrições de exame para as quais este modelo vem sempre primeiro, separadas por &quot;;&quot;.</source>
        <translation>Descripciones de examen para las que esta plantilla viene siempre primero, separadas por &quot;;&quot;.</translation>
    </message>
    <message>
        <source>Exames</source>
        <translation>Exámenes</translation>
    </message>
    <message>
        <source>Texto</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Novo</source>
        <translation>Nueva</translation>
    </message>
    <message>
        <source>Novo modelo</source>
        <translation>Nueva plantilla</translation>
    </message>
    <message>
        <source>Duplicar</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <source> (cópia)</source>
        <translation> (copia)</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Importar...</source>
        <translation>Importar...</translation>
    </message>
    <message>
        <source>Importar modelos</source>
        <translation>Importar plantillas</translation>
    </message>
    <message>
        <source>Modelos (*.docx *.txt *.md *.json)</source>
        <translation>Plantillas (*.docx *.txt *.md *.json)</translation>
    </message>
    <message>
        <source>Exportar...</source>
        <translation>Exportar...</translation>
    </message>
    <message>
        <source>Exportar modelo</source>
        <translation>Exportar plantilla</translation>
    </message>
    <message>
        <source>Word (*.docx);;Texto (*.txt)</source>
        <translation>Word (*.docx);;Texto (*.txt)</translation>
    </message>
    <message>
        <source>Todos os modelos (.json)...</source>
        <translation>Todas las plantillas (.json)...</translation>
    </message>
    <message>
        <source>Exportar a biblioteca</source>
        <translation>Exportar la biblioteca</translation>
    </message>
    <message>
        <source>Biblioteca (*.json)</source>
        <translation>Biblioteca (*.json)</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Nenhum modelo sugerido para este exame.</source>
        <translation>Ninguna plantilla sugerida para este examen.</translation>
    </message>
    <message>
        <source>Sugeridos para este exame: %1</source>
        <translation>Sugeridas para este examen: %1</translation>
    </message>
    <message>
        <source>Biblioteca salva.</source>
        <translation>Biblioteca guardada.</translation>
    </message>
    <message>
        <source>Nenhum modelo novo no arquivo.</source>
        <translation>Ninguna plantilla nueva en el archivo.</translation>
    </message>
    <message numerus="yes">
        <source>%n modelo(s) importado(s).</source>
        <translation>
            <numerusform>%n plantilla importada.</numerusform>
            <numerusform>%n plantillas importadas.</numerusform>
        </translation>
    </message>
    <message>
        <source>Modelo exportado.</source>
        <translation>Plantilla exportada.</translation>
    </message>
    <message>
        <source>Biblioteca exportada.</source>
        <translation>Biblioteca exportada.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportVerifierPanel</name>
    <message>
        <source>&lt;b&gt;Conferir&lt;/b&gt;</source>
        <translation>&lt;b&gt;Revisar&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Conferência do laudo: exame e paciente certos, lado direito/esquerdo (texto, pedido, título e lado da medida no paciente), números x medidas da imagem, achado crítico sem comunicação, seções vazias, RADS x formulários e rascunho que sobrou. Só aponta: o texto nunca muda sozinho e você sempre pode seguir.</source>
        <translation>Revisión del informe: examen y paciente correctos, lado derecho/izquierdo (texto, pedido, título y lado de la medida en el paciente), números x medidas de la imagen, hallazgo crítico sin comunicación, secciones vacías, RADS x formularios y borrador sobrante. Solo señala: el texto nunca cambia solo y usted siempre puede seguir.</translation>
    </message>
    <message>
        <source>Conferir de novo</source>
        <translation>Revisar de nuevo</translation>
    </message>
    <message>
        <source>Fechar a conferência</source>
        <translation>Cerrar la revisión</translation>
    </message>
    <message>
        <source>Segue com o laudo como está. Os avisos são só para conferir.</source>
        <translation>Sigue con el informe tal como está. Los avisos son solo para revisar.</translation>
    </message>
    <message>
        <source>Ou corrija e clique de novo.</source>
        <translation>O corrija y haga clic de nuevo.</translation>
    </message>
    <message>
        <source>Sugestão — conferir.</source>
        <translation>Sugerencia — revisar.</translation>
    </message>
    <message>
        <source>Botão direito no painel: estruturas que você sempre cita neste tipo de exame.</source>
        <translation>Botón derecho en el panel: estructuras que usted siempre cita en este tipo de examen.</translation>
    </message>
    <message>
        <source>Aviso, não bloqueio: o laudo já foi copiado. Clique em Conferir para ver a lista. Sugestão — conferir.</source>
        <translation>Aviso, no bloqueo: el informe ya se copió. Haga clic en Revisar para ver la lista. Sugerencia — revisar.</translation>
    </message>
    <message>
        <source>Conferir</source>
        <translation>Revisar</translation>
    </message>
    <message>
        <source>Abre a lista de pontos para conferir ao lado do texto</source>
        <translation>Abre la lista de puntos por revisar junto al texto</translation>
    </message>
    <message>
        <source>Fechar o aviso</source>
        <translation>Cerrar el aviso</translation>
    </message>
    <message>
        <source>Clique para abrir a medida na imagem.</source>
        <translation>Haga clic para abrir la medida en la imagen.</translation>
    </message>
    <message>
        <source>Clique para ir ao trecho.</source>
        <translation>Haga clic para ir al fragmento.</translation>
    </message>
    <message>
        <source>Ir para</source>
        <translation>Ir a</translation>
    </message>
    <message>
        <source>Este aviso vale para o laudo todo; não há trecho para ir</source>
        <translation>Este aviso vale para todo el informe; no hay fragmento adonde ir</translation>
    </message>
    <message>
        <source>Abre o registro da comunicação do achado crítico</source>
        <translation>Abre el registro de la comunicación del hallazgo crítico</translation>
    </message>
    <message>
        <source>Vai ao trecho e abre a medida na imagem</source>
        <translation>Va al fragmento y abre la medida en la imagen</translation>
    </message>
    <message>
        <source>Vai ao trecho no texto</source>
        <translation>Va al fragmento en el texto</translation>
    </message>
    <message>
        <source>Ignorar</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Tira este aviso da lista enquanto o laudo estiver aberto. O texto não muda.</source>
        <translation>Quita este aviso de la lista mientras el informe esté abierto. El texto no cambia.</translation>
    </message>
    <message numerus="yes">
        <source>e mais %n aviso(s) (corrija estes e revise de novo)</source>
        <translation>
            <numerusform>y %n aviso más (corrija estos y revise de nuevo)</numerusform>
            <numerusform>y %n avisos más (corrija estos y revise de nuevo)</numerusform>
        </translation>
    </message>
    <message>
        <source>Nada a apontar.</source>
        <translation>Nada que señalar.</translation>
    </message>
    <message numerus="yes">
        <source>&lt;b&gt;Conferir&lt;/b&gt; — %n aviso(s)</source>
        <translation>
            <numerusform>&lt;b&gt;Revisar&lt;/b&gt; — %n aviso</numerusform>
            <numerusform>&lt;b&gt;Revisar&lt;/b&gt; — %n avisos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>&lt;b&gt;Conferir&lt;/b&gt; — %n pendência(s)</source>
        <translation>
            <numerusform>&lt;b&gt;Revisar&lt;/b&gt; — %n pendiente</numerusform>
            <numerusform>&lt;b&gt;Revisar&lt;/b&gt; — %n pendientes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Ferramentas com sugestão — conferir (%n):</source>
        <translation>
            <numerusform>Herramientas con sugerencia — revisar (%n):</numerusform>
            <numerusform>Herramientas con sugerencias — revisar (%n):</numerusform>
        </translation>
    </message>
    <message>
        <source>Resultados das ferramentas deste exame que ainda estão como sugestão — conferir. &quot;Ir&quot; leva à ferramenta, ao quadro ou ao corte. Nada é enviado nem alterado sozinho.</source>
        <translation>Resultados de las herramientas de este examen que siguen como sugerencia — revisar. &quot;Ir&quot; lleva a la herramienta, al cuadro o al corte. Nada se envía ni se cambia solo.</translation>
    </message>
    <message>
        <source>Ir</source>
        <translation>Ir</translation>
    </message>
    <message>
        <source>Abre a ferramenta no visualizador, no quadro e no corte do resultado</source>
        <translation>Abre la herramienta en el visor, en el cuadro y en el corte del resultado</translation>
    </message>
    <message>
        <source>Sem lugar para ir agora: abra a ferramenta no exame do laudo</source>
        <translation>Sin lugar adonde ir ahora: abra la herramienta en el examen del informe</translation>
    </message>
    <message>
        <source>Tira este item da lista enquanto o laudo estiver aberto. Nada muda na ferramenta.</source>
        <translation>Quita este elemento de la lista mientras el informe esté abierto. Nada cambia en la herramienta.</translation>
    </message>
    <message numerus="yes">
        <source>e mais %n nas ferramentas</source>
        <translation>
            <numerusform>y %n más en las herramientas</numerusform>
            <numerusform>y %n más en las herramientas</numerusform>
        </translation>
    </message>
    <message>
        <source>Habituais não citados: %1</source>
        <translation>Habituales no citadas: %1</translation>
    </message>
    <message>
        <source>Habituais: todos citados.</source>
        <translation>Habituales: todas citadas.</translation>
    </message>
    <message>
        <source>Estruturas que você costuma citar neste exame e que o texto não menciona (acento, maiúsculas, plural e sinônimos não importam; &quot;sem alterações&quot; sozinho não conta). Sugestão — conferir: o texto não muda e nada impede de seguir.</source>
        <translation>Estructuras que usted suele citar en este examen y que el texto no menciona (acentos, mayúsculas, plural y sinónimos no importan; &quot;sin alteraciones&quot; solo no cuenta). Sugerencia — revisar: el texto no cambia y nada impide seguir.</translation>
    </message>
    <message>
        <source>Todas as estruturas da sua lista deste exame aparecem no texto.</source>
        <translation>Todas las estructuras de su lista de este examen aparecen en el texto.</translation>
    </message>
    <message>
        <source>Editar lista</source>
        <translation>Editar lista</translation>
    </message>
    <message>
        <source>Escolha as estruturas que você sempre cita neste tipo de exame e os sinônimos. Vale para os próximos laudos; o texto não muda.</source>
        <translation>Elija las estructuras que usted siempre cita en este tipo de examen y los sinónimos. Vale para los próximos informes; el texto no cambia.</translation>
    </message>
    <message>
        <source>Estruturas habituais deste exame…</source>
        <translation>Estructuras habituales de este examen…</translation>
    </message>
    <message>
        <source> mesmo assim</source>
        <translation> de todos modos</translation>
    </message>
    <message numerus="yes">
        <source>%n ponto(s) para conferir.</source>
        <translation>
            <numerusform>%n punto por revisar.</numerusform>
            <numerusform>%n puntos por revisar.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qd::app::RisDownloads</name>
    <message>
        <source>Baixando o exame do RIS: %1 de %2 MB</source>
        <translation>Descargando el examen del RIS: %1 de %2 MB</translation>
    </message>
    <message>
        <source>Baixando o exame do RIS: %1 MB</source>
        <translation>Descargando el examen del RIS: %1 MB</translation>
    </message>
    <message>
        <source>O exame chegou incompleto; baixando de novo...</source>
        <translation>El examen llegó incompleto; descargando de nuevo...</translation>
    </message>
    <message>
        <source>O RIS mandou o exame incompleto; baixando pelo PACS da clínica...</source>
        <translation>El RIS envió el examen incompleto; descargando desde el PACS de la clínica...</translation>
    </message>
    <message>
        <source>O RIS mandou o exame incompleto duas vezes (o arquivo chegou cortado). Abra de novo pelo RIS em alguns minutos; se continuar, o problema está no envio do RIS.</source>
        <translation>El RIS envió el examen incompleto dos veces (el archivo llegó cortado). Ábralo de nuevo desde el RIS en unos minutos; si continúa, el problema está en el envío del RIS.</translation>
    </message>
    <message>
        <source>O RIS mandou outra coisa no lugar do exame (não é um arquivo zip). Abra de novo pelo RIS; se continuar, o problema está no RIS.</source>
        <translation>El RIS envió otra cosa en lugar del examen (no es un archivo zip). Ábralo de nuevo desde el RIS; si continúa, el problema está en el RIS.</translation>
    </message>
</context>
<context>
    <name>qd::app::SeriesGrid</name>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Selecionar série</source>
        <translation>Seleccionar serie</translation>
    </message>
</context>
<context>
    <name>qd::app::StartupSplash</name>
    <message>
        <source>Preparando o desenho das imagens…</source>
        <translation>Preparando el dibujo de las imágenes…</translation>
    </message>
    <message>
        <source>Abrindo a janela…</source>
        <translation>Abriendo la ventana…</translation>
    </message>
    <message>
        <source>versão %1</source>
        <translation>versión %1</translation>
    </message>
</context>
<context>
    <name>qd::app::StatusCard</name>
    <message>
        <source>Importando estudo para a biblioteca local...</source>
        <translation>Importando el estudio a la biblioteca local...</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>%1% pronto, faltam %2%</source>
        <translation>%1% listo, faltan %2%</translation>
    </message>
    <message>
        <source>Clique para abrir</source>
        <translation>Haga clic para abrir</translation>
    </message>
</context>
<context>
    <name>qd::app::StudyCardLabel</name>
    <message>
        <source>Recolher ou mostrar as séries do estudo</source>
        <translation>Contraer o mostrar las series del estudio</translation>
    </message>
</context>
<context>
    <name>qd::app::StudyPreview</name>
    <message>
        <source>Abrir</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Fechar prévia (Esc)</source>
        <translation>Cerrar vista previa (Esc)</translation>
    </message>
    <message>
        <source>Série %1</source>
        <translation>Serie %1</translation>
    </message>
    <message>
        <source>Prévia indisponível para este estudo.</source>
        <translation>Vista previa no disponible para este estudio.</translation>
    </message>
    <message>
        <source>Redimensionar prévia</source>
        <translation>Redimensionar vista previa</translation>
    </message>
    <message>
        <source>Redimensionar mini visualizador</source>
        <translation>Redimensionar minivisor</translation>
    </message>
</context>
<context>
    <name>qd::app::TagBrowserDialog</name>
    <message>
        <source>Tags DICOM</source>
        <translation>Etiquetas DICOM</translation>
    </message>
    <message>
        <source>Imagem:</source>
        <translation>Imagen:</translation>
    </message>
    <message>
        <source> de %1</source>
        <translation> de %1</translation>
    </message>
    <message>
        <source>Buscar por tag, nome ou valor (ex.: 0018,0050, KVP, Manufacturer)</source>
        <translation>Buscar por etiqueta, nombre o valor (ej.: 0018,0050, KVP, Manufacturer)</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>VR</source>
        <translation>VR</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Copiar selecionadas</source>
        <translation>Copiar seleccionadas</translation>
    </message>
    <message>
        <source>área de transferência</source>
        <translation>portapapeles</translation>
    </message>
    <message numerus="yes">
        <source>%n linha(s) de tags DICOM</source>
        <translation>
            <numerusform>%n línea de etiquetas DICOM</numerusform>
            <numerusform>%n líneas de etiquetas DICOM</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qd::app::ToolsBar</name>
    <message>
        <source>Botão tirado da barra (continua nos menus). &quot;Adicionar ferramentas&quot; põe de volta.</source>
        <translation>Botón quitado de la barra (sigue en los menús). &quot;Añadir herramientas&quot; lo devuelve.</translation>
    </message>
    <message>
        <source>A barra voltou ao original: os botões de fábrica, nos grupos e na ordem de fábrica; os outros ficam no +.</source>
        <translation>La barra volvió al original: los botones de fábrica, en los grupos y el orden de fábrica; los demás quedan en el +.</translation>
    </message>
    <message>
        <source>A barra voltou à ordem original.</source>
        <translation>La barra volvió al orden original.</translation>
    </message>
    <message>
        <source>Botão acrescentado no fim da barra: arraste para onde quiser.</source>
        <translation>Botón añadido al final de la barra: arrástrelo adonde quiera.</translation>
    </message>
    <message>
        <source>Tirados da barra</source>
        <translation>Quitados de la barra</translation>
    </message>
    <message>
        <source>Outras ferramentas</source>
        <translation>Otras herramientas</translation>
    </message>
    <message>
        <source>(nenhum botão tirado)</source>
        <translation>(ningún botón quitado)</translation>
    </message>
    <message>
        <source>Organizar a barra: arraste cada botão para onde quiser; o × vermelho tira o botão.</source>
        <translation>Organizar la barra: arrastre cada botón adonde quiera; la × roja quita el botón.</translation>
    </message>
    <message>
        <source>Adicionar ferramentas</source>
        <translation>Añadir herramientas</translation>
    </message>
    <message>
        <source>Ordem original</source>
        <translation>Orden original</translation>
    </message>
    <message>
        <source>Só a ordem de fábrica; os botões tirados continuam fora</source>
        <translation>Solo el orden de fábrica; los botones quitados siguen fuera</translation>
    </message>
    <message>
        <source>Voltar ao original</source>
        <translation>Volver al original</translation>
    </message>
    <message>
        <source>A barra de fábrica: os botões tirados voltam, os acrescentados saem e os de fora da base voltam ao +</source>
        <translation>La barra de fábrica: los botones quitados vuelven, los añadidos salen y los de fuera de la base vuelven al +</translation>
    </message>
    <message>
        <source>Concluir</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Tirar da barra</source>
        <translation>Quitar de la barra</translation>
    </message>
    <message>
        <source>Cada botão fica no seu grupo.</source>
        <translation>Cada botón queda en su grupo.</translation>
    </message>
</context>
<context>
    <name>qd::app::Volume3dActions</name>
    <message>
        <source>Angio-TC: %1 ml de vasos em %2 peças (contraste médio %3 HU).</source>
        <translation>Angio-TC: %1 ml de vasos en %2 piezas (contraste medio %3 HU).</translation>
    </message>
    <message>
        <source>Subtração: %1 ml de vasos em %2 peças; séries alinhadas com deslocamento de %3 mm (osso coincidente %4%).</source>
        <translation>Sustracción: %1 ml de vasos en %2 piezas; series alineadas con desplazamiento de %3 mm (hueso coincidente %4%).</translation>
    </message>
    <message>
        <source> Veias: %1 ml tirados com a fase venosa.</source>
        <translation> Venas: %1 ml quitados con la fase venosa.</translation>
    </message>
    <message>
        <source>Osso</source>
        <translation>Hueso</translation>
    </message>
    <message>
        <source>Pele</source>
        <translation>Piel</translation>
    </message>
    <message>
        <source>Angio (contraste)</source>
        <translation>Angio (contraste)</translation>
    </message>
    <message>
        <source>Pulmão</source>
        <translation>Pulmón</translation>
    </message>
    <message>
        <source>MIP 3D</source>
        <translation>MIP 3D</translation>
    </message>
    <message>
        <source>Cinematic Osso</source>
        <translation>Cinematic Hueso</translation>
    </message>
    <message>
        <source>Cinematic Angio</source>
        <translation>Cinematic Angio</translation>
    </message>
    <message>
        <source>Cinematic Pele</source>
        <translation>Cinematic Piel</translation>
    </message>
    <message>
        <source>Cinematic Anatomia</source>
        <translation>Cinematic Anatomía</translation>
    </message>
    <message>
        <source>Cinematic Pulmão</source>
        <translation>Cinematic Pulmón</translation>
    </message>
    <message>
        <source>Cinematic Cardíaco</source>
        <translation>Cinematic Cardíaco</translation>
    </message>
    <message>
        <source>Ultrassom 3D: feto, pele (face e corpo)</source>
        <translation>Ecografía 3D: feto, piel (cara y cuerpo)</translation>
    </message>
    <message>
        <source>Ultrassom 3D: feto, silhueta</source>
        <translation>Ecografía 3D: feto, silueta</translation>
    </message>
    <message>
        <source>Ultrassom 3D: feto, esqueleto</source>
        <translation>Ecografía 3D: feto, esqueleto</translation>
    </message>
    <message>
        <source>Só os vasos</source>
        <translation>Solo los vasos</translation>
    </message>
    <message>
        <source>Artérias com crânio translúcido</source>
        <translation>Arterias con cráneo translúcido</translation>
    </message>
    <message>
        <source>MIP sem osso</source>
        <translation>MIP sin hueso</translation>
    </message>
    <message>
        <source>Sem osso (coração e vasos, sem costelas, esterno e coluna)</source>
        <translation>Sin hueso (corazón y vasos, sin costillas, esternón ni columna)</translation>
    </message>
    <message>
        <source>Só o osso</source>
        <translation>Solo el hueso</translation>
    </message>
    <message>
        <source>Volume inteiro</source>
        <translation>Volumen entero</translation>
    </message>
    <message>
        <source>Anterior</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Posterior</source>
        <translation>Posterior</translation>
    </message>
    <message>
        <source>Esquerda</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Direita</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Superior</source>
        <translation>Superior</translation>
    </message>
    <message>
        <source>Inferior</source>
        <translation>Inferior</translation>
    </message>
    <message>
        <source>Ultrassom 3D: suavizar granulado</source>
        <translation>Ecografía 3D: suavizar el granulado</translation>
    </message>
    <message>
        <source>TC: remover mesa, maca e talas</source>
        <translation>TC: quitar mesa, camilla y férulas</translation>
    </message>
    <message>
        <source>Tira do 3D o que não é o paciente (mesa, colchão, talas, suporte de cabeça). Desligue se faltar alguma parte do corpo.</source>
        <translation>Quita del 3D lo que no es el paciente (mesa, colchón, férulas, soporte de cabeza). Desactívelo si falta alguna parte del cuerpo.</translation>
    </message>
    <message>
        <source>Iluminação cinematográfica (sombras e luz global)</source>
        <translation>Iluminación cinematográfica (sombras y luz global)</translation>
    </message>
    <message>
        <source>Apagar pontos fixados</source>
        <translation>Borrar puntos fijados</translation>
    </message>
    <message>
        <source>Nenhum ponto fixado no 3D (use Fixar ponto na barra do 3D).</source>
        <translation>Ningún punto fijado en el 3D (use Fijar punto en la barra del 3D).</translation>
    </message>
    <message>
        <source>Apagar medidas do 3D</source>
        <translation>Borrar medidas del 3D</translation>
    </message>
    <message>
        <source>Nenhuma medida no 3D (use Medir ou Ângulo na barra do 3D).</source>
        <translation>Ninguna medida en el 3D (use Medir o Ángulo en la barra del 3D).</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Borrar</translation>
    </message>
    <message numerus="yes">
        <source>Apagar %n medida(s) do 3D?</source>
        <translation>
            <numerusform>¿Borrar %n medida del 3D?</numerusform>
            <numerusform>¿Borrar %n medidas del 3D?</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Angio-TC: remover osso</source>
        <translation>Angio-TC: quitar hueso</translation>
    </message>
    <message>
        <source>Subtrair a série sem contraste (crânio e pescoço)</source>
        <translation>Restar la serie sin contraste (cráneo y cuello)</translation>
    </message>
    <message>
        <source>Subtrair a sem contraste e tirar as veias (fase venosa)</source>
        <translation>Restar la serie sin contraste y quitar las venas (fase venosa)</translation>
    </message>
    <message>
        <source>Visão %1</source>
        <translation>Vista %1</translation>
    </message>
    <message>
        <source>Editor de opacidade...</source>
        <translation>Editor de opacidad...</translation>
    </message>
    <message>
        <source>Abra o 3D primeiro (Alt+6 ou Alt+7).</source>
        <translation>Abra el 3D primero (Alt+6 o Alt+7).</translation>
    </message>
    <message>
        <source>Tesoura 3D (laço; Shift ao soltar mantém o de dentro)</source>
        <translation>Tijera 3D (lazo; Shift al soltar conserva lo de dentro)</translation>
    </message>
    <message>
        <source>Desfazer último corte</source>
        <translation>Deshacer el último corte</translation>
    </message>
    <message>
        <source>Restaurar volume (tirar cortes)</source>
        <translation>Restaurar volumen (quitar cortes)</translation>
    </message>
    <message>
        <source>Mostrar só a região 3D</source>
        <translation>Mostrar solo la región 3D</translation>
    </message>
    <message>
        <source>Separando vasos e osso...</source>
        <translation>Separando vasos y hueso...</translation>
    </message>
    <message>
        <source>Faltou memória para separar vasos e osso. Feche outras séries e tente de novo.</source>
        <translation>Faltó memoria para separar vasos y hueso. Cierre otras series e intente de nuevo.</translation>
    </message>
    <message numerus="yes">
        <source>%n ponto(s) fixado(s) no 3D.</source>
        <translation>
            <numerusform>%n punto fijado en el 3D.</numerusform>
            <numerusform>%n puntos fijados en el 3D.</numerusform>
        </translation>
    </message>
    <message>
        <source>Pontos fixados apagados.</source>
        <translation>Puntos fijados borrados.</translation>
    </message>
    <message>
        <source>Solte para aplicar</source>
        <translation>Suelte para aplicar</translation>
    </message>
    <message>
        <source>Desenhe o recorte</source>
        <translation>Dibuje el recorte</translation>
    </message>
    <message>
        <source>Desfazer</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Refazer</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Fixar ponto: clique na estrutura do 3D; botão direito ou Ctrl/⌘ + clique na bolinha apaga. Para voltar a girar, use Girar.</source>
        <translation>Fijar punto: haga clic en la estructura del 3D; botón derecho o Ctrl/⌘ + clic en la bolita la borra. Para volver a girar, use Girar.</translation>
    </message>
    <message>
        <source>Girar</source>
        <translation>Girar</translation>
    </message>
    <message>
        <source>Voltar para girar o 3D</source>
        <translation>Volver a girar el 3D</translation>
    </message>
    <message>
        <source>Mover</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Mover o 3D</source>
        <translation>Mover el 3D</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zoom no 3D: arraste com o botão apertado (para cima aproxima)</source>
        <translation>Zoom en el 3D: arrastre con el botón pulsado (hacia arriba acerca)</translation>
    </message>
    <message>
        <source>Janela</source>
        <translation>Ventana</translation>
    </message>
    <message>
        <source>Janelamento</source>
        <translation>Ventaneo</translation>
    </message>
    <message>
        <source>Fixar ponto</source>
        <translation>Fijar punto</translation>
    </message>
    <message>
        <source>Clique numa estrutura do 3D para fixar uma bolinha verde nela: ela continua à vista ao trocar o preset, a janela ou os cortes (ex.: marcar a lesão no osso e vê-la nas partes moles). Apagar um ponto: botão direito, Ctrl/⌘ + clique ou Ctrl/⌘+X em cima dele. Apagar todos: Menu › Apagar pontos fixados.</source>
        <translation>Haga clic en una estructura del 3D para fijar una bolita verde en ella: sigue a la vista al cambiar el preajuste, la ventana o los cortes (p. ej.: marcar la lesión en el hueso y verla en las partes blandas). Borrar un punto: botón derecho, Ctrl/⌘ + clic o Ctrl/⌘+X encima de él. Borrar todos: Menú › Borrar puntos fijados.</translation>
    </message>
    <message>
        <source>Medir</source>
        <translation>Medir</translation>
    </message>
    <message>
        <source>Comprimento no 3D (D): arraste de um ponto ao outro sobre a estrutura (mm do paciente). Apagar: botão direito num dos pontos; todas: Ctrl/⌘+D.</source>
        <translation>Longitud en el 3D (D): arrastre de un punto al otro sobre la estructura (mm del paciente). Borrar: botón derecho en uno de los puntos; todas: Ctrl/⌘+D.</translation>
    </message>
    <message>
        <source>Comprimento no 3D: arraste de um ponto ao outro. Para voltar a girar, use Girar.</source>
        <translation>Longitud en el 3D: arrastre de un punto al otro. Para volver a girar, use Girar.</translation>
    </message>
    <message>
        <source>Ângulo</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Ângulo no 3D: arraste do início até o vértice e clique no fim. Apagar: botão direito num dos pontos; todas: Ctrl/⌘+D.</source>
        <translation>Ángulo en el 3D: arrastre del inicio al vértice y haga clic en el final. Borrar: botón derecho en uno de los puntos; todas: Ctrl/⌘+D.</translation>
    </message>
    <message>
        <source>Ângulo no 3D: arraste do início até o vértice e clique no fim. Para voltar a girar, use Girar.</source>
        <translation>Ángulo en el 3D: arrastre del inicio al vértice y haga clic en el final. Para volver a girar, use Girar.</translation>
    </message>
    <message>
        <source>Recortar</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Ant</source>
        <translation>Ant</translation>
    </message>
    <message>
        <source>Post</source>
        <translation>Post</translation>
    </message>
    <message>
        <source>LE</source>
        <translation>LI</translation>
    </message>
    <message>
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message>
        <source>Sup</source>
        <translation>Sup</translation>
    </message>
    <message>
        <source>Inf</source>
        <translation>Inf</translation>
    </message>
    <message>
        <source>Vista frontal (anterior)</source>
        <translation>Vista frontal (anterior)</translation>
    </message>
    <message>
        <source>Vista posterior</source>
        <translation>Vista posterior</translation>
    </message>
    <message>
        <source>Vista lateral esquerda</source>
        <translation>Vista lateral izquierda</translation>
    </message>
    <message>
        <source>Vista lateral direita</source>
        <translation>Vista lateral derecha</translation>
    </message>
    <message>
        <source>Vista superior</source>
        <translation>Vista superior</translation>
    </message>
    <message>
        <source>Vista inferior</source>
        <translation>Vista inferior</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>Abrir menu de renderização</source>
        <translation>Abrir el menú de renderizado</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Sair da reconstrução atual</source>
        <translation>Salir de la reconstrucción actual</translation>
    </message>
    <message>
        <source>Cinematic</source>
        <translation>Cinematic</translation>
    </message>
    <message>
        <source>Opções cinematográficas do 3D</source>
        <translation>Opciones cinematográficas del 3D</translation>
    </message>
    <message>
        <source>Painel de ajustes (luz, sombras, material)</source>
        <translation>Panel de ajustes (luz, sombras, material)</translation>
    </message>
    <message>
        <source>Presets cinematográficos</source>
        <translation>Preajustes cinematográficos</translation>
    </message>
    <message>
        <source>Ajustes ▾</source>
        <translation>Ajustes ▾</translation>
    </message>
    <message>
        <source>Ajustes do 3D: cinematográfico, painel de luz e sombras, predefinições, janela e o menu 3D completo</source>
        <translation>Ajustes del 3D: cinematográfico, panel de luz y sombras, preajustes, ventana y el menú 3D completo</translation>
    </message>
    <message>
        <source>Predefinições</source>
        <translation>Preajustes</translation>
    </message>
    <message>
        <source>Arrastar com o mouse</source>
        <translation>Arrastrar con el ratón</translation>
    </message>
    <message>
        <source>Janela (janelamento)</source>
        <translation>Ventana (ventaneo)</translation>
    </message>
    <message>
        <source>Enviar ao PACS</source>
        <translation>Enviar al PACS</translation>
    </message>
    <message>
        <source>Imagem do 3D</source>
        <translation>Imagen del 3D</translation>
    </message>
    <message>
        <source>Cortar dentro</source>
        <translation>Cortar dentro</translation>
    </message>
    <message>
        <source>Remove a área desenhada</source>
        <translation>Quita el área dibujada</translation>
    </message>
    <message>
        <source>Cortar fora</source>
        <translation>Cortar fuera</translation>
    </message>
    <message>
        <source>Preserva a área desenhada e remove o restante</source>
        <translation>Conserva el área dibujada y quita el resto</translation>
    </message>
    <message>
        <source>Restaurar</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>3D cinematográfico: indisponível sem volume no 3D.</source>
        <translation>3D cinematográfico: no disponible sin volumen en el 3D.</translation>
    </message>
    <message>
        <source>3D cinematográfico (sombras e luz global). No MIP não tem efeito: vale ao trocar de predefinição.</source>
        <translation>3D cinematográfico (sombras y luz global). En el MIP no tiene efecto: vale al cambiar de preajuste.</translation>
    </message>
    <message>
        <source>3D cinematográfico: liga e desliga a iluminação cinematográfica (sombras e luz global).</source>
        <translation>3D cinematográfico: activa y desactiva la iluminación cinematográfica (sombras y luz global).</translation>
    </message>
</context>
<context>
    <name>qd::app::WadoDownload</name>
    <message>
        <source>Estudo ou endereço DICOMweb inválido.</source>
        <translation>Estudio o dirección DICOMweb no válidos.</translation>
    </message>
    <message>
        <source>cancelado</source>
        <translation>cancelado</translation>
    </message>
    <message>
        <source>metadados do estudo: %1</source>
        <translation>metadatos del estudio: %1</translation>
    </message>
    <message>
        <source>o PACS não listou nenhuma imagem do estudo</source>
        <translation>el PACS no listó ninguna imagen del estudio</translation>
    </message>
    <message>
        <source>imagem %1: %2</source>
        <translation>imagen %1: %2</translation>
    </message>
    <message>
        <source>não foi possível gravar %1</source>
        <translation>no se pudo grabar %1</translation>
    </message>
    <message>
        <source>imagem %1 não veio como DICOM</source>
        <translation>la imagen %1 no llegó como DICOM</translation>
    </message>
    <message>
        <source>download incompleto (%1 de %2)</source>
        <translation>descarga incompleta (%1 de %2)</translation>
    </message>
</context>
<context>
    <name>qd::app::examrefresh</name>
    <message>
        <source>+1 imagem nova</source>
        <translation>+1 imagen nueva</translation>
    </message>
    <message>
        <source>+%1 imagens novas</source>
        <translation>+%1 imágenes nuevas</translation>
    </message>
    <message>
        <source>+1 série nova</source>
        <translation>+1 serie nueva</translation>
    </message>
    <message>
        <source>+%1 séries novas</source>
        <translation>+%1 series nuevas</translation>
    </message>
    <message>
        <source>Exame completo</source>
        <translation>Examen completo</translation>
    </message>
    <message>
        <source>Sem PACS ou RIS para conferir este exame</source>
        <translation>Sin PACS ni RIS para comprobar este examen</translation>
    </message>
    <message>
        <source>Não foi possível atualizar o exame</source>
        <translation>No se pudo actualizar el examen</translation>
    </message>
</context>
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
<context>
    <name>qd::app::screen</name>
    <message>
        <source>Análise vascular</source>
        <translation>Análisis vascular</translation>
    </message>
    <message>
        <source>Angio-TC: MIP e 3D sem osso, vaso esticado e corte. A tela só existe depois de tirar o osso e achar os vasos: sem &quot;calcular ao abrir&quot;, fica o link na barra</source>
        <translation>Angio-TC: MIP y 3D sin hueso, vaso estirado y corte. La pantalla solo existe después de quitar el hueso y encontrar los vasos: sin &quot;calcular al abrir&quot;, queda el enlace en la barra</translation>
    </message>
    <message>
        <source>CardZ</source>
        <translation>CardZ</translation>
    </message>
    <message>
        <source>Angio-TC das coronárias: árvore 3D, vaso esticado, coração 3D e cálcio. A tela só existe depois da análise dos vasos: sem &quot;calcular ao abrir&quot;, fica o link na barra</source>
        <translation>Angio-TC coronaria: árbol 3D, vaso estirado, corazón 3D y calcio. La pantalla solo existe después del análisis de los vasos: sin &quot;calcular al abrir&quot;, queda el enlace en la barra</translation>
    </message>
    <message>
        <source>PI-RADS</source>
        <translation>PI-RADS</translation>
    </message>
    <message>
        <source>RM de próstata: T2, DWI, ADC e DCE lado a lado e o mapa PI-RADS num quadro. Não calcula nada</source>
        <translation>RM de próstata: T2, DWI, ADC y DCE lado a lado y el mapa PI-RADS en un cuadro. No calcula nada</translation>
    </message>
    <message>
        <source>Colonografia</source>
        <translation>Colonografía</translation>
    </message>
    <message>
        <source>Colonografia por TC: supino e prono, endoscopia e cólon 3D. A tela só existe depois de separar o cólon: sem &quot;calcular ao abrir&quot;, fica o link na barra</source>
        <translation>Colonografía por TC: supino y prono, endoscopia y colon 3D. La pantalla solo existe después de segmentar el colon: sin &quot;calcular al abrir&quot;, queda el enlace en la barra</translation>
    </message>
    <message>
        <source>LungZ</source>
        <translation>LungZ</translation>
    </message>
    <message>
        <source>TC de tórax: axial com MIP fino, coronal, 3D e vias aéreas. Abre sem calcular; com &quot;calcular ao abrir&quot;, já procura os nódulos (sugestão — conferir)</source>
        <translation>TC de tórax: axial con MIP fino, coronal, 3D y vías aéreas. Abre sin calcular; con &quot;calcular al abrir&quot;, ya busca los nódulos (sugerencia — verificar)</translation>
    </message>
    <message>
        <source>Tipo de exame</source>
        <translation>Tipo de examen</translation>
    </message>
    <message>
        <source>Preferências › Protocolos</source>
        <translation>Preferencias › Protocolos</translation>
    </message>
</context>
<context>
    <name>qd::app::status::MessagesWindow</name>
    <message>
        <source>Mensagens do processamento</source>
        <translation>Mensajes del procesamiento</translation>
    </message>
    <message>
        <source>Limpar</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>qd::platform::archive</name>
    <message>
        <source>o conteúdo passa do limite de %1 GB ou %2 itens; a extração foi interrompida</source>
        <translation>el contenido supera el límite de %1 GB o %2 elementos; la extracción se interrumpió</translation>
    </message>
    <message>
        <source>o arquivo compactado não existe ou não pode ser lido</source>
        <translation>el archivo comprimido no existe o no se puede leer</translation>
    </message>
    <message>
        <source>não foi possível preparar a pasta de destino</source>
        <translation>no se pudo preparar la carpeta de destino</translation>
    </message>
    <message>
        <source>arquivo protegido por senha</source>
        <translation>archivo protegido con contraseña</translation>
    </message>
    <message>
        <source>o extrator não terminou a tempo</source>
        <translation>el extractor no terminó a tiempo</translation>
    </message>
    <message>
        <source>o arquivo compactado tem itens com caminho para fora da pasta e foi recusado</source>
        <translation>el archivo comprimido tiene elementos con rutas fuera de la carpeta y fue rechazado</translation>
    </message>
    <message>
        <source>o arquivo compactado traz links ou arquivos especiais e foi recusado</source>
        <translation>el archivo comprimido contiene enlaces o archivos especiales y fue rechazado</translation>
    </message>
    <message>
        <source>não foi possível extrair (%1)</source>
        <translation>no se pudo extraer (%1)</translation>
    </message>
    <message>
        <source>nenhum extrator encontrado (instale o 7-Zip ou o WinRAR)</source>
        <translation>no se encontró ningún extractor (instale 7-Zip o WinRAR)</translation>
    </message>
    <message>
        <source>o extrator terminou com erro</source>
        <translation>el extractor terminó con error</translation>
    </message>
    <message>
        <source>um nome dentro do arquivo compactado é longo demais para este disco</source>
        <translation>un nombre dentro del archivo comprimido es demasiado largo para este disco</translation>
    </message>
    <message>
        <source>não há espaço em disco para extrair</source>
        <translation>no hay espacio en disco para extraer</translation>
    </message>
    <message>
        <source>o disco da pasta de trabalho só permite leitura</source>
        <translation>el disco de la carpeta de trabajo es de solo lectura</translation>
    </message>
    <message>
        <source>sem permissão para gravar na pasta de trabalho</source>
        <translation>sin permiso para escribir en la carpeta de trabajo</translation>
    </message>
    <message>
        <source>erro de leitura ou gravação no disco</source>
        <translation>error de lectura o escritura en el disco</translation>
    </message>
    <message>
        <source>o arquivo compactado está incompleto ou danificado</source>
        <translation>el archivo comprimido está incompleto o dañado</translation>
    </message>
    <message>
        <source>o formato do arquivo compactado não foi reconhecido</source>
        <translation>no se reconoció el formato del archivo comprimido</translation>
    </message>
</context>
<context>
    <name>qd::secure</name>
    <message>
        <source>Não consegui guardar a senha no cofre do sistema; ela vale só até fechar o programa.</source>
        <translation>No pude guardar la contraseña en el almacén del sistema; vale solo hasta cerrar el programa.</translation>
    </message>
</context>
<context>
    <name>qd::secure::Session</name>
    <message>
        <source>A sessão expirou. Entre de novo com a sua conta.</source>
        <translation>La sesión caducó. Vuelva a iniciar sesión con su cuenta.</translation>
    </message>
    <message>
        <source>Endereço do servidor não configurado nesta versão.</source>
        <translation>Dirección del servidor no configurada en esta versión.</translation>
    </message>
    <message>
        <source>Não foi possível falar com o servidor da Brennic.</source>
        <translation>No fue posible comunicarse con el servidor de Brennic.</translation>
    </message>
    <message>
        <source>Este computador foi desconectado da sua conta (a conta entrou em outro computador ou o acesso foi revogado). Entre de novo.</source>
        <translation>Este equipo fue desconectado de su cuenta (la cuenta inició sesión en otro equipo o se revocó el acceso). Inicie sesión de nuevo.</translation>
    </message>
    <message>
        <source>Esta versão do Orvane Pro não é mais aceita. Atualize o aplicativo.</source>
        <translation>Esta versión de Orvane Pro ya no se acepta. Actualice la aplicación.</translation>
    </message>
    <message>
        <source>Esta conta do RIS já está ligada a outro acesso do Orvane Pro. Uma conta do RIS só pode ter um dono; se isso está errado, fale com a Brennic.</source>
        <translation>Esta cuenta del RIS ya está vinculada a otro acceso de Orvane Pro. Una cuenta del RIS solo puede tener un dueño; si esto es un error, hable con Brennic.</translation>
    </message>
    <message>
        <source>Só contas de médico do RIS podem ser ligadas pelo aplicativo. Entre com a sua conta de médico.</source>
        <translation>Solo las cuentas de médico del RIS pueden vincularse desde la aplicación. Inicie sesión con su cuenta de médico.</translation>
    </message>
    <message>
        <source>Esta conta do RIS está desativada.</source>
        <translation>Esta cuenta del RIS está desactivada.</translation>
    </message>
    <message>
        <source>Você já tem o máximo de contas do RIS ligadas. Desconecte uma antes de ligar outra.</source>
        <translation>Ya tiene el máximo de cuentas del RIS vinculadas. Desconecte una antes de vincular otra.</translation>
    </message>
    <message>
        <source>O pedido para ligar a conta do RIS venceu. Clique de novo em Conectar conta do RIS.</source>
        <translation>La solicitud para vincular la cuenta del RIS venció. Haga clic de nuevo en Conectar cuenta del RIS.</translation>
    </message>
    <message>
        <source>Cancelado. Nada foi ligado.</source>
        <translation>Cancelado. No se vinculó nada.</translation>
    </message>
    <message>
        <source>O servidor respondeu sem a sessão. Tente de novo.</source>
        <translation>El servidor respondió sin la sesión. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Não consegui guardar a sessão no cofre do sistema.</source>
        <translation>No pude guardar la sesión en el almacén del sistema.</translation>
    </message>
    <message>
        <source>Pode fechar esta aba.</source>
        <translation>Puede cerrar esta pestaña.</translation>
    </message>
    <message>
        <source>Conta do RIS ligada</source>
        <translation>Cuenta del RIS vinculada</translation>
    </message>
    <message>
        <source>Volte ao Orvane Pro: a conta já aparece em Contas do RIS.</source>
        <translation>Vuelva a Orvane Pro: la cuenta ya aparece en Cuentas del RIS.</translation>
    </message>
    <message>
        <source>Login concluído</source>
        <translation>Inicio de sesión completado</translation>
    </message>
    <message>
        <source>Você já está conectado. Volte ao Orvane Pro para continuar.</source>
        <translation>Ya ha iniciado sesión. Vuelva a Orvane Pro para continuar.</translation>
    </message>
    <message>
        <source>Quase pronto</source>
        <translation>Casi listo</translation>
    </message>
    <message>
        <source>Estamos terminando de ligar a conta. Volte ao Orvane Pro para continuar.</source>
        <translation>Estamos terminando de vincular la cuenta. Vuelva a Orvane Pro para continuar.</translation>
    </message>
    <message>
        <source>Estamos terminando de conectar. Volte ao Orvane Pro para continuar.</source>
        <translation>Estamos terminando de conectar. Vuelva a Orvane Pro para continuar.</translation>
    </message>
    <message>
        <source>A conta do RIS não foi ligada</source>
        <translation>La cuenta del RIS no se vinculó</translation>
    </message>
    <message>
        <source>Volte ao Orvane Pro e tente de novo.</source>
        <translation>Vuelva a Orvane Pro e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>O login não foi concluído</source>
        <translation>El inicio de sesión no se completó</translation>
    </message>
    <message>
        <source>Volte ao Orvane Pro e clique em Entrar de novo.</source>
        <translation>Vuelva a Orvane Pro y haga clic en Iniciar sesión de nuevo.</translation>
    </message>
    <message>
        <source>Não consegui abrir o navegador.</source>
        <translation>No pude abrir el navegador.</translation>
    </message>
    <message>
        <source>Não consegui criar a chave deste computador.</source>
        <translation>No pude crear la clave de este equipo.</translation>
    </message>
    <message>
        <source>Não consegui abrir a porta local para o retorno do login.</source>
        <translation>No pude abrir el puerto local para el regreso del inicio de sesión.</translation>
    </message>
    <message>
        <source>O login foi cancelado no Orvane Pro.</source>
        <translation>El inicio de sesión se canceló en Orvane Pro.</translation>
    </message>
    <message>
        <source>Endereço desconhecido. Volte ao Orvane Pro.</source>
        <translation>Dirección desconocida. Vuelva a Orvane Pro.</translation>
    </message>
    <message>
        <source>Este link não vale mais. Volte ao Orvane Pro e use a aba mais recente.</source>
        <translation>Este enlace ya no es válido. Vuelva a Orvane Pro y use la pestaña más reciente.</translation>
    </message>
    <message>
        <source>A conta do RIS não foi ligada.</source>
        <translation>La cuenta del RIS no se vinculó.</translation>
    </message>
    <message>
        <source>O login não foi concluído.</source>
        <translation>El inicio de sesión no se completó.</translation>
    </message>
    <message>
        <source>Não consegui falar com o servidor da Brennic. Volte ao Orvane Pro e tente de novo.</source>
        <translation>No pude comunicarme con el servidor de Brennic. Vuelva a Orvane Pro e inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>qd::view::AiScene</name>
    <message>
        <source>Abra o 3D de uma série primeiro.</source>
        <translation>Abra primero una serie en el 3D.</translation>
    </message>
    <message>
        <source>A máscara está vazia.</source>
        <translation>La máscara está vacía.</translation>
    </message>
</context>
<context>
    <name>qd::view::SliceView</name>
    <message>
        <source>Série anterior</source>
        <translation>Serie anterior</translation>
    </message>
    <message>
        <source>Próxima série</source>
        <translation>Serie siguiente</translation>
    </message>
    <message>
        <source>Série com o MetalZ (redução de artefato metálico): perto do metal a imagem é estimada. Confira os achados na série original e não meça HU na região corrigida.</source>
        <translation>Serie con MetalZ (reducción de artefactos metálicos): cerca del metal la imagen es estimada. Compruebe los hallazgos en la serie original y no mida UH en la región corregida.</translation>
    </message>
    <message>
        <source>Desligar o Zura neste quadro</source>
        <translation>Desactivar Zura en este cuadro</translation>
    </message>
    <message>
        <source>Parênquima</source>
        <translation>Parénquima</translation>
    </message>
    <message>
        <source>Desl.</source>
        <translation>Desact.</translation>
    </message>
    <message>
        <source>Suave</source>
        <translation>Suave</translation>
    </message>
    <message>
        <source>Média</source>
        <comment>intensidade do realce</comment>
        <translation>Media</translation>
    </message>
    <message>
        <source>Forte</source>
        <translation>Fuerte</translation>
    </message>
    <message>
        <source>Extra forte</source>
        <translation>Extra fuerte</translation>
    </message>
    <message>
        <source>Vasos</source>
        <translation>Vasos</translation>
    </message>
    <message>
        <source>Não cria nem apaga dados.</source>
        <translation>No crea ni borra datos.</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Clique ou arraste para levar o corte até a linha</source>
        <translation>Haga clic o arrastre para llevar el corte hasta la línea</translation>
    </message>
    <message>
        <source>Axial</source>
        <translation>Axial</translation>
    </message>
    <message>
        <source>Sagital</source>
        <translation>Sagital</translation>
    </message>
    <message>
        <source>Coronal</source>
        <translation>Coronal</translation>
    </message>
    <message>
        <source>Curvo</source>
        <translation>Curvo</translation>
    </message>
    <message>
        <source>MPR curvo com cortes A, B e C: clique quantos pontos quiser ao longo da estrutura; a reconstrução se alinha a cada ponto. Duplo clique ou Enter termina (Alt+C).</source>
        <translation>MPR curvo con cortes A, B y C: haga clic en tantos puntos como quiera a lo largo de la estructura; la reconstrucción se alinea con cada punto. Doble clic o Enter termina (Alt+C).</translation>
    </message>
    <message>
        <source>Arraste uma série para fazer fusão/subtração</source>
        <translation>Arrastre una serie para hacer fusión/sustracción</translation>
    </message>
    <message>
        <source>LUT e predefinições de janela</source>
        <translation>LUT y ajustes predefinidos de ventana</translation>
    </message>
    <message>
        <source>Fechar imagem</source>
        <translation>Cerrar imagen</translation>
    </message>
    <message>
        <source>Valor %1</source>
        <translation>Valor %1</translation>
    </message>
    <message>
        <source>Arraste o ponto para corrigir; com o contorno selecionado, duplo clique na linha põe um ponto; Delete logo depois de arrastar (ou botão direito › Apagar ponto) tira</source>
        <translation>Arrastre el punto para corregirlo; con el contorno seleccionado, doble clic en la línea añade un punto; Supr justo después de arrastrar (o clic derecho › Borrar punto) lo quita</translation>
    </message>
    <message>
        <source>Subtração</source>
        <translation>Sustracción</translation>
    </message>
    <message>
        <source>O contorno precisa de pelo menos 3 pontos; para apagar o contorno inteiro, Esc e depois Delete</source>
        <translation>El contorno necesita al menos 3 puntos; para borrar el contorno entero, Esc y después Supr</translation>
    </message>
    <message>
        <source>Texto na imagem</source>
        <translation>Texto en la imagen</translation>
    </message>
    <message>
        <source>Texto:</source>
        <translation>Texto:</translation>
    </message>
    <message>
        <source>Parte do traço está fora da região calibrada; medida em pixels.</source>
        <translation>Parte del trazo está fuera de la región calibrada; medida en píxeles.</translation>
    </message>
    <message>
        <source>Ocultar informações</source>
        <translation>Ocultar información</translation>
    </message>
    <message>
        <source>Mostrar informações</source>
        <translation>Mostrar información</translation>
    </message>
    <message>
        <source>Enviar para o laudo</source>
        <translation>Enviar al informe</translation>
    </message>
    <message>
        <source>SUV calculado pela série %1</source>
        <translation>SUV calculado por la serie %1</translation>
    </message>
</context>
<context>
    <name>qd::view::VolumeView</name>
    <message>
        <source>A reconstrução de angio-TC precisa de uma série de TC aberta no 3D.</source>
        <translation>La reconstrucción de angio-TC necesita una serie de TC abierta en el 3D.</translation>
    </message>
    <message>
        <source>Modo deve ser vasos, vasos_cranio, mip, sem_osso, osso ou reset.</source>
        <translation>El modo debe ser vasos, vasos_cranio, mip, sem_osso, osso o reset.</translation>
    </message>
    <message>
        <source>A separação de vasos e osso não combina com o volume do 3D.</source>
        <translation>La separación de vasos y hueso no coincide con el volumen del 3D.</translation>
    </message>
    <message>
        <source>Faltou memória para aplicar o corte. Feche outras séries e tente de novo.</source>
        <translation>Faltó memoria para aplicar el corte. Cierre otras series e intente de nuevo.</translation>
    </message>
    <message>
        <source>Ângulo: %1°</source>
        <translation>Ángulo: %1°</translation>
    </message>
    <message>
        <source>Comprimento: %1 mm</source>
        <translation>Longitud: %1 mm</translation>
    </message>
    <message>
        <source>Clique em cima de uma estrutura do 3D (o fundo não tem onde medir).</source>
        <translation>Haga clic sobre una estructura del 3D (el fondo no tiene dónde medir).</translation>
    </message>
    <message>
        <source>Comprimento no 3D: arraste até o outro ponto (ou clique nele).</source>
        <translation>Longitud en el 3D: arrastre hasta el otro punto (o haga clic en él).</translation>
    </message>
    <message>
        <source>Ângulo no 3D: arraste (ou clique) até o vértice.</source>
        <translation>Ángulo en el 3D: arrastre (o haga clic) hasta el vértice.</translation>
    </message>
    <message>
        <source>Ângulo no 3D: clique no fim do segundo lado.</source>
        <translation>Ángulo en el 3D: haga clic en el final del segundo lado.</translation>
    </message>
    <message>
        <source>Medida do 3D apagada.</source>
        <translation>Medida del 3D borrada.</translation>
    </message>
    <message>
        <source>Medidas do 3D apagadas.</source>
        <translation>Medidas del 3D borradas.</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Apagar esta medida (%1)?</source>
        <translation>¿Borrar esta medida (%1)?</translation>
    </message>
    <message>
        <source>Apagar este ponto fixado?</source>
        <translation>¿Borrar este punto fijado?</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message numerus="yes">
        <source>Apagar %n medida(s)/ponto(s) do 3D?</source>
        <translation>
            <numerusform>¿Borrar %n medida/punto del 3D?</numerusform>
            <numerusform>¿Borrar %n medidas/puntos del 3D?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n medida(s)/ponto(s) do 3D apagado(s).</source>
        <translation>
            <numerusform>%n medida/punto del 3D borrado.</numerusform>
            <numerusform>%n medidas/puntos del 3D borrados.</numerusform>
        </translation>
    </message>
    <message>
        <source> · cinematográfico</source>
        <translation> · cinematográfico</translation>
    </message>
    <message>
        <source> · corte</source>
        <translation> · corte</translation>
    </message>
    <message>
        <source> · granulado suavizado</source>
        <translation> · granulado suavizado</translation>
    </message>
    <message>
        <source> (editado)</source>
        <translation> (editado)</translation>
    </message>
    <message>
        <source>  Fase %1 / %2</source>
        <translation>  Fase %1 / %2</translation>
    </message>
    <message>
        <source>  (resolução ÷%1)</source>
        <translation>  (resolución ÷%1)</translation>
    </message>
    <message>
        <source>Este ultrassom não tem volume 3D: são imagens 2D separadas. Para a reconstrução do feto, o aparelho precisa enviar o volume 3D/4D (sonda volumétrica, exportar volume em DICOM).</source>
        <translation>Esta ecografía no tiene volumen 3D: son imágenes 2D separadas. Para la reconstrucción del feto, el equipo debe enviar el volumen 3D/4D (sonda volumétrica, exportar el volumen en DICOM).</translation>
    </message>
    <message>
        <source>Só a região 3D</source>
        <translation>Solo la región 3D</translation>
    </message>
    <message>
        <source>Volume recortado (tesoura)</source>
        <translation>Volumen recortado (tijera)</translation>
    </message>
    <message>
        <source>Tesoura 3D ligada (Shift ao soltar: fica o de dentro)</source>
        <translation>Tijera 3D activada (Shift al soltar: queda lo de dentro)</translation>
    </message>
    <message>
        <source>Ctrl+arrastar: mover a luz · Tesoura 3D tira o que cobre o rosto</source>
        <translation>Ctrl+arrastrar: mover la luz · La tijera 3D quita lo que cubre la cara</translation>
    </message>
    <message>
        <source>Mesa e talas removidas</source>
        <translation>Mesa y férulas quitadas</translation>
    </message>
    <message>
        <source>Removendo mesa e talas...</source>
        <translation>Quitando mesa y férulas...</translation>
    </message>
    <message>
        <source>O 3D precisa de OpenGL 3.2 ou mais novo, que esta máquina não oferece.</source>
        <translation>El 3D necesita OpenGL 3.2 o más reciente, que esta máquina no ofrece.</translation>
    </message>
</context>
</TS>
