<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>DatabasePanel</name>
    <message>
        <source>Nenhuma imagem DICOM encontrada.</source>
        <translation>No DICOM images found.</translation>
    </message>
    <message>
        <source>Falha ao gravar no banco: %1</source>
        <translation>Could not write to the database: %1</translation>
    </message>
    <message>
        <source>Faltou memória para concluir a importação, que foi interrompida. Feche outras séries ou programas e tente de novo.</source>
        <translation>Out of memory: the import was stopped before it finished. Close other series or programs and try again.</translation>
    </message>
    <message>
        <source>A importação falhou e foi interrompida; nenhum exame foi gravado.</source>
        <translation>The import failed and was stopped; no exam was saved.</translation>
    </message>
    <message>
        <source>%1 imagem(ns) nova(s) de %2 estudo(s) importada(s) em %3 s</source>
        <translation>%1 new image(s) from %2 study(ies) imported in %3 s</translation>
    </message>
    <message>
        <source> (%1 arquivo(s) não puderam ser copiados)</source>
        <translation> (%1 file(s) could not be copied)</translation>
    </message>
    <message>
        <source>Importando o exame...</source>
        <translation>Importing the exam...</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>None</translation>
    </message>
    <message>
        <source>1 hora : %1 → agora</source>
        <translation>1 hour : %1 → now</translation>
    </message>
    <message>
        <source>%1 horas : %2 → agora</source>
        <translation>%1 hours : %2 → now</translation>
    </message>
    <message>
        <source>%1 horas : %2, %3 → agora</source>
        <translation>%1 hours : %2, %3 → now</translation>
    </message>
    <message>
        <source>Hoje : %1</source>
        <translation>Today : %1</translation>
    </message>
    <message>
        <source>Ontem : %1</source>
        <translation>Yesterday : %1</translation>
    </message>
    <message>
        <source>Últimos 2 dias : %1 e %2</source>
        <translation>Last 2 days : %1 and %2</translation>
    </message>
    <message>
        <source>Anteontem : %1</source>
        <translation>Day before yesterday : %1</translation>
    </message>
    <message>
        <source>Fim de semana atual : %1 e %2</source>
        <translation>This weekend : %1 and %2</translation>
    </message>
    <message>
        <source>Último fim de semana : %1 e %2</source>
        <translation>Last weekend : %1 and %2</translation>
    </message>
    <message>
        <source>Última segunda-feira</source>
        <translation>Last Monday</translation>
    </message>
    <message>
        <source>Última terça-feira</source>
        <translation>Last Tuesday</translation>
    </message>
    <message>
        <source>Última quarta-feira</source>
        <translation>Last Wednesday</translation>
    </message>
    <message>
        <source>Última quinta-feira</source>
        <translation>Last Thursday</translation>
    </message>
    <message>
        <source>Última sexta-feira</source>
        <translation>Last Friday</translation>
    </message>
    <message>
        <source>Último sábado</source>
        <translation>Last Saturday</translation>
    </message>
    <message>
        <source>Último domingo</source>
        <translation>Last Sunday</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Semana atual : %1 → agora</source>
        <translation>This week : %1 → now</translation>
    </message>
    <message>
        <source>Última semana : %1 → %2</source>
        <translation>Last week : %1 → %2</translation>
    </message>
    <message>
        <source>Últimos 7 dias : %1 → agora</source>
        <translation>Last 7 days : %1 → now</translation>
    </message>
    <message>
        <source>Últimos 14 dias : %1 → agora</source>
        <translation>Last 14 days : %1 → now</translation>
    </message>
    <message>
        <source>Um mês : %1 → agora</source>
        <translation>One month : %1 → now</translation>
    </message>
    <message>
        <source>Mês atual : %1 → agora</source>
        <translation>This month : %1 → now</translation>
    </message>
    <message>
        <source>Último mês : %1 → %2</source>
        <translation>Last month : %1 → %2</translation>
    </message>
    <message>
        <source>Personalizado</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>; as %1 cópia(s) feitas nesta importação foram desfeitas</source>
        <translation>; the %1 copy(ies) made by this import were undone</translation>
    </message>
    <message>
        <source>%1 imagem(ns) sem StudyInstanceUID (o identificador do estudo) ficaram de fora: sem ele o exame não pode ser guardado na lista de estudos.</source>
        <translation>%1 image(s) without StudyInstanceUID (the study identifier) were left out: without it the exam cannot be kept in the study list.</translation>
    </message>
    <message>
        <source>O caminho não existe: %1.</source>
        <translation>The path does not exist: %1.</translation>
    </message>
    <message>
        <source>Nenhuma imagem DICOM encontrada: %1 arquivo(s) lido(s) não são imagens DICOM.</source>
        <translation>No DICOM images found: %1 file(s) read are not DICOM images.</translation>
    </message>
    <message>
        <source>%1 item(ns) da pasta não puderam ser lidos (link em ciclo ou erro de leitura do disco).</source>
        <translation>%1 item(s) of the folder could not be read (looping link or disk read error).</translation>
    </message>
    <message>
        <source>%1 link(s) para fora da mídia foram ignorados.</source>
        <translation>%1 link(s) pointing outside the media were ignored.</translation>
    </message>
    <message>
        <source>%1 caminho(s) não existem (%2).</source>
        <translation>%1 path(s) do not exist (%2).</translation>
    </message>
    <message>
        <source>%1 item(ns) da pasta não puderam ser lidos (link em ciclo ou erro de leitura do disco) e ficaram de fora.</source>
        <translation>%1 item(s) of the folder could not be read (looping link or disk read error) and were left out.</translation>
    </message>
    <message>
        <source>%1 estudo(s) usam o identificador (StudyInstanceUID) de um estudo de outro paciente e foram mantidos separados.</source>
        <translation>%1 study(ies) use the identifier (StudyInstanceUID) of another patient&apos;s study and were kept apart.</translation>
    </message>
    <message>
        <source>%1 série(s) usam o identificador (SeriesInstanceUID) de uma série de outro estudo ou paciente e foram mantidas separadas.</source>
        <translation>%1 series use the identifier (SeriesInstanceUID) of a series of another study or patient and were kept apart.</translation>
    </message>
    <message>
        <source>%1 imagem(ns) diferentes repetem o mesmo identificador (SOPInstanceUID); todas foram mantidas.</source>
        <translation>%1 different image(s) repeat the same identifier (SOPInstanceUID); all of them were kept.</translation>
    </message>
    <message>
        <source>o banco de estudos não pode ser gravado (arquivo ou pasta só para leitura)</source>
        <translation>the study database cannot be written (read-only file or folder)</translation>
    </message>
    <message>
        <source>o arquivo do banco de estudos não pode ser aberto</source>
        <translation>the study database file cannot be opened</translation>
    </message>
    <message>
        <source>não há espaço em disco para o banco de estudos</source>
        <translation>there is no disk space for the study database</translation>
    </message>
    <message>
        <source>erro de gravação no disco do banco de estudos (disco cheio ou com defeito)</source>
        <translation>write error on the study database disk (disk full or faulty)</translation>
    </message>
    <message>
        <source>o arquivo do banco de estudos está danificado</source>
        <translation>the study database file is damaged</translation>
    </message>
    <message>
        <source>o banco de estudos está ocupado por outra tarefa; tente de novo em instantes</source>
        <translation>the study database is busy with another task; try again in a moment</translation>
    </message>
    <message>
        <source>faltou memória</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>erro do banco de estudos (código %1)</source>
        <translation>study database error (code %1)</translation>
    </message>
    <message>
        <source>%1 imagem(ns) têm o identificador (SOPInstanceUID) de imagens diferentes já guardadas e foram guardadas à parte, sem substituir as anteriores.</source>
        <translation>%1 image(s) carry the identifier (SOPInstanceUID) of different images already stored and were stored apart, without replacing the earlier ones.</translation>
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
        <translation>Local profile (not signed in): applies to whoever uses this computer.</translation>
    </message>
    <message>
        <source>Só do usuário conectado; outro médico neste computador tem as dele.</source>
        <translation>Only for the signed-in user; another physician on this computer has their own.</translation>
    </message>
    <message>
        <source>Não foi possível ler as preferências aprendidas. Os arquivos foram preservados.</source>
        <translation>The learned preferences could not be read. The files were preserved.</translation>
    </message>
    <message>
        <source>Falha ao salvar as preferências aprendidas em %1.</source>
        <translation>Could not save the learned preferences in %1.</translation>
    </message>
    <message>
        <source>Não foi possível apagar %1.</source>
        <translation>%1 could not be deleted.</translation>
    </message>
    <message>
        <source>Arquivo de preferências aprendidas inválido ou de versão não suportada. Os dados salvos foram preservados.</source>
        <translation>Learned preferences file invalid or of an unsupported version. The saved data were preserved.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>RIS, exame %1</source>
        <translation>RIS, exam %1</translation>
    </message>
    <message>
        <source>imagem para o laudo</source>
        <translation>image for the report</translation>
    </message>
</context>
<context>
    <name>QMainWindow</name>
    <message>
        <source>Ninguém conectado</source>
        <translation>Nobody signed in</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Sair desta conta neste computador</source>
        <translation>Sign out of this account on this computer</translation>
    </message>
    <message>
        <source>Sair da conta</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>Sair da sua conta neste computador? O %1 fecha e pede o login na próxima vez.</source>
        <translation>Sign out of your account on this computer? %1 closes and asks you to sign in next time.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>CÓPIA DE TESTE %1 — Orvane Pro%2</source>
        <translation>TEST COPY %1 — Orvane Pro%2</translation>
    </message>
    <message>
        <source>Faltou memória para concluir a última ação, que foi interrompida. Feche outras séries ou programas e tente de novo.</source>
        <translation>Out of memory: the last action was stopped before it finished. Close other series or programs and try again.</translation>
    </message>
    <message>
        <source>A última ação falhou e foi interrompida. O exame continua aberto; o erro ficou registrado para a equipe.</source>
        <translation>The last action failed and was stopped. The exam is still open; the error was recorded for the team.</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Este computador não oferece OpenGL 3.2, que o %1 usa para desenhar as imagens (encontrado: %2).

Instale ou atualize o driver da placa de vídeo. Pela Área de Trabalho Remota ou em máquina virtual o OpenGL costuma não estar disponível.</source>
        <translation>This computer does not offer OpenGL 3.2, which %1 uses to draw the images (found: %2).

Install or update the graphics card driver. Over Remote Desktop or in a virtual machine OpenGL is usually not available.</translation>
    </message>
    <message>
        <source>O dicionário DICOM não foi encontrado (%1). Sem ele as imagens não podem ser lidas. Reinstale o Orvane Pro a partir do pacote de instalação.</source>
        <translation>The DICOM dictionary was not found (%1). Without it the images cannot be read. Reinstall Orvane Pro from the installation package.</translation>
    </message>
    <message>
        <source>O %1 fechou inesperadamente na última vez.</source>
        <translation>%1 closed unexpectedly last time.</translation>
    </message>
    <message>
        <source> Um relatório foi guardado para a equipe da Brennic corrigir.</source>
        <translation> A report was saved for the Brennic team to fix it.</translation>
    </message>
    <message>
        <source>Pasta, .zip, DICOMDIR ou arquivos DICOM para abrir</source>
        <translation>Folder, .zip, DICOMDIR or DICOM files to open</translation>
    </message>
    <message>
        <source>Abre a pasta, salva a tela em PNG e sai (testes automatizados).</source>
        <translation>Opens the folder, saves the window as PNG and quits (automated tests).</translation>
    </message>
    <message>
        <source>Importa a pasta (ou CD) para o banco local ao abrir.</source>
        <translation>Imports the folder (or CD) into the local database at start-up.</translation>
    </message>
    <message>
        <source>Abre em 1×2 a série com esta descrição e o seu par &quot;+IA&quot; (ou a de --com), com janela/nível sincronizada. Vazio: a maior série que tem par +IA.</source>
        <translation>Opens in 1×2 the series with this description and its &quot;+IA&quot; pair (or the one of --com), with window/level synchronized. Empty: the largest series that has a +IA pair.</translation>
    </message>
    <message>
        <source>descrição</source>
        <translation>description</translation>
    </message>
    <message>
        <source>Descrição da série da direita em --comparar.</source>
        <translation>Description of the right-hand series in --comparar.</translation>
    </message>
    <message>
        <source>Desenhando pelo processador (sem placa de vídeo disponível): o 3D fica mais lento.</source>
        <translation>Drawing on the processor (no graphics card available): 3D will be slower.</translation>
    </message>
    <message>
        <source>O PACS não respondeu. Confira a rede e tente de novo.</source>
        <translation>The PACS did not answer. Check the network and try again.</translation>
    </message>
    <message>
        <source>O PACS recusou o pedido. Confira em Buscar no PACS › Configurar.</source>
        <translation>The PACS refused the request. Check in Search PACS › Configure.</translation>
    </message>
    <message>
        <source>Algum PACS não respondeu; a lista pode estar incompleta.</source>
        <translation>A PACS did not answer; the list may be incomplete.</translation>
    </message>
    <message>
        <source>Não deu para baixar do PACS. Tente de novo em instantes.</source>
        <translation>Could not download from the PACS. Try again in a moment.</translation>
    </message>
    <message>
        <source>O PACS não recebeu o envio.</source>
        <translation>The PACS did not receive the transfer.</translation>
    </message>
    <message>
        <source>Recebimento do PACS desligado. Confira a porta em Buscar no PACS › Configurar.</source>
        <translation>Receiving from the PACS is off. Check the port in Search PACS › Configure.</translation>
    </message>
    <message>
        <source>O PACS da clínica não está configurado no RIS. Avise o suporte.</source>
        <translation>The clinic&apos;s PACS is not configured in the RIS. Tell support.</translation>
    </message>
    <message>
        <source>Não foi possível enviar ao PACS; tente de novo pelo menu Envios pendentes.</source>
        <translation>Could not send to the PACS; try again from the Pending transfers menu.</translation>
    </message>
    <message>
        <source>A conexão caiu.</source>
        <translation>The connection dropped.</translation>
    </message>
    <message>
        <source>Não deu para baixar o exame. Abra de novo pelo RIS.</source>
        <translation>Could not download the exam. Open it again from the RIS.</translation>
    </message>
    <message>
        <source>O link do RIS veio incompleto. Clique de novo em abrir no RIS.</source>
        <translation>The RIS link was incomplete. Click open in the RIS again.</translation>
    </message>
    <message>
        <source>O RIS não respondeu. Abra o exame de novo pelo RIS em instantes.</source>
        <translation>The RIS did not answer. Open the exam again from the RIS in a moment.</translation>
    </message>
    <message>
        <source>A imagem não chegou ao laudo. Confira a internet e envie de novo.</source>
        <translation>The image did not reach the report. Check the internet connection and send it again.</translation>
    </message>
    <message>
        <source>Não deu para baixar o exame anterior. Tente de novo em instantes.</source>
        <translation>Could not download the prior exam. Try again in a moment.</translation>
    </message>
    <message>
        <source>Não deu para procurar atualizações agora. Tente mais tarde.</source>
        <translation>Could not check for updates now. Try later.</translation>
    </message>
    <message>
        <source>A atualização não baixou. Confira a internet e tente mais tarde.</source>
        <translation>The update did not download. Check the internet connection and try later.</translation>
    </message>
    <message>
        <source>Não deu para abrir o arquivo compactado; pode estar incompleto. Baixe de novo.</source>
        <translation>Could not open the archive; it may be incomplete. Download it again.</translation>
    </message>
    <message>
        <source>Sem conexão com o Sovra. Confira a internet e peça de novo.</source>
        <translation>No connection to Sovra. Check the internet connection and ask again.</translation>
    </message>
    <message>
        <source>O Sovra demorou mais que o normal para responder. Peça de novo em instantes.</source>
        <translation>Sovra took longer than usual to answer. Ask again in a moment.</translation>
    </message>
    <message>
        <source>O Sovra não conseguiu responder agora. Peça de novo em instantes.</source>
        <translation>Sovra could not answer now. Ask again in a moment.</translation>
    </message>
    <message>
        <source>Sem conexão com o servidor. Confira a internet e entre de novo.</source>
        <translation>No connection to the server. Check the internet connection and sign in again.</translation>
    </message>
    <message>
        <source>Sem espaço em disco. Libere espaço e tente de novo.</source>
        <translation>Out of disk space. Free some space and try again.</translation>
    </message>
    <message>
        <source>Não deu para gravar o arquivo. Escolha outra pasta e tente de novo.</source>
        <translation>Could not save the file. Choose another folder and try again.</translation>
    </message>
    <message>
        <source>Faltou memória. Feche outros exames ou programas e tente de novo.</source>
        <translation>Out of memory. Close other exams or programs and try again.</translation>
    </message>
    <message>
        <source>Não deu para terminar. Tente de novo; se repetir, avise o suporte.</source>
        <translation>Could not finish. Try again; if it happens again, tell support.</translation>
    </message>
    <message>
        <source>Não deu para gerar o PDF. Feche o arquivo se estiver aberto e tente de novo.</source>
        <translation>Could not create the PDF. Close the file if it is open and try again.</translation>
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
        <translation>%1 Trying again in a moment.</translation>
    </message>
    <message>
        <source>%1 Tentando de novo em %2.</source>
        <translation>%1 Trying again in %2.</translation>
    </message>
    <message>
        <source>Código para o suporte: %1</source>
        <translation>Support code: %1</translation>
    </message>
    <message>
        <source>Série sem imagens</source>
        <translation>Series without images</translation>
    </message>
    <message>
        <source>Memória insuficiente para abrir esta série (%1 MB). Feche outras séries ou programas e tente de novo.</source>
        <translation>Not enough memory to open this series (%1 MB). Close other series or programs and try again.</translation>
    </message>
    <message>
        <source>Cancelado</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>Não foi possível decodificar nenhuma imagem da série</source>
        <translation>None of the images of the series could be decoded</translation>
    </message>
    <message>
        <source>Não foi possível decodificar %1 de %2 imagens da série; essas fatias aparecem vazias.</source>
        <translation>%1 of the %2 images of the series could not be decoded; those slices are shown empty.</translation>
    </message>
    <message>
        <source>As duas séries não se sobrepõem no paciente: escolha a série pré do mesmo exame e da mesma região.</source>
        <translation>The two series do not overlap in the patient: choose the pre-contrast series of the same exam and region.</translation>
    </message>
    <message>
        <source>Sem a posição no paciente, a subtração precisa das duas séries com a mesma matriz e o mesmo número de fatias.</source>
        <translation>Without the patient position, subtraction needs both series with the same matrix and the same number of slices.</translation>
    </message>
    <message>
        <source>Subtração: %1 − %2</source>
        <translation>Subtraction: %1 − %2</translation>
    </message>
    <message>
        <source>Abra as duas séries (pós e pré contraste) antes de subtrair.</source>
        <translation>Open both series (post- and pre-contrast) before subtracting.</translation>
    </message>
    <message>
        <source>A subtração é só para imagens em tons de cinza.</source>
        <translation>Subtraction is for grayscale images only.</translation>
    </message>
    <message>
        <source>Tipo de voxel não suportado na subtração.</source>
        <translation>Voxel type not supported in subtraction.</translation>
    </message>
    <message>
        <source>Faltou memória para subtrair as séries. Feche outras séries ou programas e tente de novo.</source>
        <translation>Out of memory while subtracting the series. Close other series or programs and try again.</translation>
    </message>
    <message>
        <source>Não deu para subtrair essas séries.</source>
        <translation>These series could not be subtracted.</translation>
    </message>
    <message>
        <source>Escala calibrada pelo aparelho no plano do objeto (PixelSpacingCalibrationType).</source>
        <translation>Scale calibrated by the device in the object plane (PixelSpacingCalibrationType).</translation>
    </message>
    <message>
        <source>* Escala corrigida pelo aparelho para magnificação conhecida ou assumida, sem dizer o método: tamanho aproximado.</source>
        <translation>* Scale corrected by the device for known or assumed magnification, method not stated: approximate size.</translation>
    </message>
    <message>
        <source>* Medida no plano do detector, sem correção de magnificação: o tamanho real no paciente é menor.</source>
        <translation>* Measured in the detector plane, without magnification correction: the true size in the patient is smaller.</translation>
    </message>
    <message>
        <source>* Tamanho estimado no plano do objeto: espaçamento do detector ÷ fator de magnificação estimado (%1); vale para estruturas perto do raio central.</source>
        <translation>* Size estimated in the object plane: detector spacing ÷ estimated magnification factor (%1); valid for structures near the central ray.</translation>
    </message>
    <message>
        <source>Imagem sem calibração de tamanho, com pixel não quadrado (proporção %1:%2): medida em pixels ajustados à proporção, não em mm.</source>
        <translation>Image without size calibration, with non-square pixels (aspect %1:%2): measured in pixels adjusted to the aspect ratio, not in mm.</translation>
    </message>
    <message>
        <source>Imagem sem calibração de tamanho (sem PixelSpacing, ImagerPixelSpacing ou região calibrada): medida em pixels, não em mm.</source>
        <translation>Image without size calibration (no PixelSpacing, ImagerPixelSpacing or calibrated region): measured in pixels, not in mm.</translation>
    </message>
    <message>
        <source>Ultrassom: fora do plano da imagem original não há escala; medida em pixels.</source>
        <translation>Ultrasound: outside the plane of the original image there is no scale; measured in pixels.</translation>
    </message>
    <message>
        <source>Ultrassom: região de Doppler/modo M (eixos de tempo ou velocidade); não vira mm, medida em pixels.</source>
        <translation>Ultrasound: Doppler/M-mode region (time or velocity axes); it does not convert to mm, measured in pixels.</translation>
    </message>
    <message>
        <source>Ultrassom: os dois pontos não estão dentro da mesma região calibrada; medida em pixels.</source>
        <translation>Ultrasound: the two points are not inside the same calibrated region; measured in pixels.</translation>
    </message>
    <message>
        <source>Ultrassom: fora do plano da imagem original não há escala; área em pixels.</source>
        <translation>Ultrasound: outside the plane of the original image there is no scale; area in pixels.</translation>
    </message>
    <message>
        <source>Ultrassom: região de Doppler/modo M; não vira mm², área em pixels.</source>
        <translation>Ultrasound: Doppler/M-mode region; it does not convert to mm², area in pixels.</translation>
    </message>
    <message>
        <source>Ultrassom: a forma não está toda dentro de uma mesma região calibrada; área em pixels.</source>
        <translation>Ultrasound: the shape is not entirely inside one calibrated region; area in pixels.</translation>
    </message>
    <message>
        <source>
%1 graus
razoes de comprimentos: %2 | %3</source>
        <translation>
%1 degrees
length ratios: %2 | %3</translation>
    </message>
    <message>
        <source>SUV máx (MIP): %1
SUV médio: %2
Área: %3</source>
        <translation>SUV max (MIP): %1
SUV mean: %2
Area: %3</translation>
    </message>
    <message>
        <source>Área: %1
SUV médio: %2 ± %3
SUV máx: %4</source>
        <translation>Area: %1
SUV mean: %2 ± %3
SUV max: %4</translation>
    </message>
    <message>
        <source>Área: %1
Média: %2 ± %3%4
Mín: %5  Máx: %6</source>
        <translation>Area: %1
Mean: %2 ± %3%4
Min: %5  Max: %6</translation>
    </message>
    <message>
        <source>
Menor: %1°  Maior: %2°</source>
        <translation>
Smaller: %1°  Larger: %2°</translation>
    </message>
    <message>
        <source>
Fusão SUV médio: %1  máx: %2</source>
        <translation>
Fusion SUV mean: %1  max: %2</translation>
    </message>
    <message>
        <source>
Fusão média: %1  máx: %2</source>
        <translation>
Fusion mean: %1  max: %2</translation>
    </message>
    <message>
        <source>
PET SUV médio: %1  máx: %2</source>
        <translation>
PET SUV mean: %1  max: %2</translation>
    </message>
    <message>
        <source>Média</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Fusão: %1</source>
        <translation>Fusion: %1</translation>
    </message>
    <message>
        <source>  · janelando a frente</source>
        <translation>  · windowing the front layer</translation>
    </message>
    <message>
        <source>Registro ajustado: %1, %2, %3 mm</source>
        <translation>Registration adjusted: %1, %2, %3 mm</translation>
    </message>
    <message>
        <source>Cortes de %1 mm</source>
        <translation>%1 mm slices</translation>
    </message>
    <message>
        <source>Oblíquo</source>
        <translation>Oblique</translation>
    </message>
    <message>
        <source>Imagem-chave</source>
        <translation>Key image</translation>
    </message>
    <message>
        <source> (realce visual)</source>
        <translation> (visual enhancement)</translation>
    </message>
    <message>
        <source>Fase %1 / %2</source>
        <translation>Phase %1 / %2</translation>
    </message>
    <message>
        <source>Junção estimada — validar</source>
        <translation>Estimated junction — verify</translation>
    </message>
    <message>
        <source>Imagem %1 / %2</source>
        <translation>Image %1 / %2</translation>
    </message>
    <message>
        <source>1 dia</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>%1 dias</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>mês</source>
        <translation>month</translation>
    </message>
    <message>
        <source>meses</source>
        <translation>months</translation>
    </message>
    <message>
        <source>ano</source>
        <translation>year</translation>
    </message>
    <message>
        <source>anos</source>
        <translation>years</translation>
    </message>
    <message>
        <source> e </source>
        <translation> and </translation>
    </message>
    <message>
        <source>Não há caminho curvo com dois pontos ou mais para reformatar.</source>
        <translation>There is no curved path with two or more points to reformat.</translation>
    </message>
    <message>
        <source>Não foi possível montar a reformatação curva com este caminho.</source>
        <translation>Could not build the curved reformat along this path.</translation>
    </message>
    <message>
        <source>Excluir exame</source>
        <translation>Delete exam</translation>
    </message>
    <message>
        <source>Excluir %1 exames</source>
        <translation>Delete %1 exams</translation>
    </message>
    <message>
        <source>Excluir o exame de %1 da lista deste computador?</source>
        <translation>Delete the exam of %1 from the list on this computer?</translation>
    </message>
    <message>
        <source>Excluir %1 exames da lista deste computador?</source>
        <translation>Delete %1 exams from the list on this computer?</translation>
    </message>
    <message>
        <source>Apaga deste computador as cópias das imagens, o laudo gravado aqui (com as imagens do laudo e o rascunho do %1) e a marca de achado crítico. Não tem como desfazer.</source>
        <translation>Deletes from this computer the copies of the images, the report saved here (with the report images and the %1 draft) and the critical finding mark. This cannot be undone.</translation>
    </message>
    <message>
        <source>O CD ou a pasta de onde o exame foi importado não são tocados. Não apaga do PACS nem do RIS.</source>
        <translation>The CD or folder the exam was imported from is not touched. Nothing is deleted from the PACS or the RIS.</translation>
    </message>
    <message>
        <source>Ficam de fora: %1.</source>
        <translation>Left out: %1.</translation>
    </message>
    <message>
        <source>Exame sem nome</source>
        <translation>Unnamed exam</translation>
    </message>
    <message>
        <source>e mais %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>1 aberto na tela</source>
        <translation>1 open on screen</translation>
    </message>
    <message>
        <source>%1 abertos na tela</source>
        <translation>%1 open on screen</translation>
    </message>
    <message>
        <source>%1 em uso pelo %2</source>
        <translation>%1 in use by %2</translation>
    </message>
    <message>
        <source>%1 baixando</source>
        <translation>%1 downloading</translation>
    </message>
    <message>
        <source>1 pulado: %1.</source>
        <translation>1 skipped: %1.</translation>
    </message>
    <message>
        <source>%1 pulados: %2.</source>
        <translation>%1 skipped: %2.</translation>
    </message>
    <message>
        <source>Este exame está carregado no visualizador: abra outro exame para poder excluí-lo.</source>
        <translation>This exam is loaded in the viewer: open another exam to be able to delete it.</translation>
    </message>
    <message>
        <source>Estes exames estão carregados no visualizador: abra outro exame para poder excluí-los.</source>
        <translation>These exams are loaded in the viewer: open another exam to be able to delete them.</translation>
    </message>
    <message>
        <source>Em uso pelo %1: espere o laudo ou o rascunho terminar.</source>
        <translation>In use by %1: wait for the report or draft to finish.</translation>
    </message>
    <message>
        <source>Baixando: espere o download terminar.</source>
        <translation>Downloading: wait for the download to finish.</translation>
    </message>
    <message>
        <source>Nenhum exame foi excluído. %1</source>
        <translation>No exam was deleted. %1</translation>
    </message>
    <message>
        <source>Nenhum exame excluído.</source>
        <translation>No exams deleted.</translation>
    </message>
    <message>
        <source>1 exame excluído.</source>
        <translation>1 exam deleted.</translation>
    </message>
    <message>
        <source>%1 exames excluídos.</source>
        <translation>%1 exams deleted.</translation>
    </message>
    <message>
        <source>1 não excluído: o banco não respondeu.</source>
        <translation>1 not deleted: the database did not respond.</translation>
    </message>
    <message>
        <source>%1 não excluídos: o banco não respondeu.</source>
        <translation>%1 not deleted: the database did not respond.</translation>
    </message>
    <message>
        <source>1 voltou à lista no meio (importado de novo): os arquivos dele ficaram.</source>
        <translation>1 came back to the list meanwhile (imported again): its files were kept.</translation>
    </message>
    <message>
        <source>%1 voltaram à lista no meio (importados de novo): os arquivos deles ficaram.</source>
        <translation>%1 came back to the list meanwhile (imported again): their files were kept.</translation>
    </message>
    <message>
        <source>1 arquivo modificado durante a exclusão ficou.</source>
        <translation>1 file modified during the deletion was kept.</translation>
    </message>
    <message>
        <source>%1 arquivos modificados durante a exclusão ficaram.</source>
        <translation>%1 files modified during the deletion were kept.</translation>
    </message>
    <message>
        <source>Este exame não foi excluído: o banco de exames não respondeu (pode estar ocupado por uma importação). Nada dele foi apagado.</source>
        <translation>This exam was not deleted: the exam database did not respond (it may be busy with an import). Nothing of it was erased.</translation>
    </message>
    <message>
        <source>%1 exames não foram excluídos: o banco de exames não respondeu (pode estar ocupado por uma importação). Nada deles foi apagado.</source>
        <translation>%1 exams were not deleted: the exam database did not respond (it may be busy with an import). Nothing of them was erased.</translation>
    </message>
    <message>
        <source>Tente excluir de novo daqui a pouco.</source>
        <translation>Try deleting again in a moment.</translation>
    </message>
    <message>
        <source>Detalhe: %1</source>
        <translation>Detail: %1</translation>
    </message>
    <message>
        <source>Excluir %1 exames selecionados...</source>
        <translation>Delete %1 selected exams...</translation>
    </message>
    <message>
        <source>Excluir estudo...</source>
        <translation>Delete study...</translation>
    </message>
    <message>
        <source>Excluir %1 exames selecionados do banco...</source>
        <translation>Delete %1 selected exams from the database...</translation>
    </message>
    <message>
        <source>Excluir estudo selecionado do banco...</source>
        <translation>Delete selected study from the database...</translation>
    </message>
    <message>
        <source>O arquivo de preferências %1 não era um arquivo comum e foi posto de lado como %2; o programa abriu com as preferências padrão.</source>
        <translation>The preferences file %1 was not a regular file and was set aside as %2; the program started with the default preferences.</translation>
    </message>
    <message>
        <source>O arquivo de preferências %1 não é um arquivo comum e não pôde ser posto de lado (%2); nesta sessão o programa usa as preferências padrão, guardadas à parte.</source>
        <translation>The preferences file %1 is not a regular file and could not be set aside (%2); in this session the program uses the default preferences, kept separately.</translation>
    </message>
    <message>
        <source>o servidor recusou o acesso (HTTP %1): confira usuário e senha ou o token</source>
        <translation>the server refused access (HTTP %1): check the user name and password or the token</translation>
    </message>
    <message>
        <source>endereço DICOMweb não encontrado (HTTP 404): confira a URL (ex.: .../dicom-web ou .../rs)</source>
        <translation>DICOMweb address not found (HTTP 404): check the URL (e.g. .../dicom-web or .../rs)</translation>
    </message>
    <message>
        <source>Consulta cancelada.</source>
        <translation>Query cancelled.</translation>
    </message>
    <message>
        <source>%1 estudo(s)</source>
        <translation>%1 study(ies)</translation>
    </message>
    <message>
        <source>a resposta não é DICOMweb (QIDO-RS): confira a URL (ex.: .../dicom-web ou .../rs) e o acesso</source>
        <translation>the answer is not DICOMweb (QIDO-RS): check the URL (e.g. .../dicom-web or .../rs) and the access</translation>
    </message>
    <message>
        <source> (só os primeiros %1: restrinja a busca por data ou nome)</source>
        <translation> (only the first %1: narrow the search by date or name)</translation>
    </message>
    <message>
        <source>%1 série(s)</source>
        <translation>%1 series</translation>
    </message>
    <message>
        <source>DICOMweb sem resposta: %1</source>
        <translation>DICOMweb did not answer: %1</translation>
    </message>
    <message>
        <source>DICOMweb (QIDO-RS) respondeu em %1 ms (HTTP %2)</source>
        <translation>DICOMweb (QIDO-RS) answered in %1 ms (HTTP %2)</translation>
    </message>
    <message>
        <source>o endereço respondeu (HTTP %1), mas não como DICOMweb (QIDO-RS): confira a URL</source>
        <translation>the address answered (HTTP %1), but not as DICOMweb (QIDO-RS): check the URL</translation>
    </message>
    <message>
        <source>%1 imagem(ns) baixada(s) por WADO-RS de %2</source>
        <translation>%1 image(s) downloaded by WADO-RS from %2</translation>
    </message>
    <message>
        <source>Porta DICOM (busca): %1</source>
        <translation>DICOM port (search): %1</translation>
    </message>
    <message>
        <source>Porta DICOM ok; o WADO recusou o acesso (HTTP %1): confira usuário e senha</source>
        <translation>DICOM port ok; WADO refused access (HTTP %1): check the user name and password</translation>
    </message>
    <message>
        <source>Porta DICOM ok; o WADO não respondeu (%1): confira a porta e o caminho do WADO</source>
        <translation>DICOM port ok; WADO did not answer (%1): check the WADO port and path</translation>
    </message>
    <message>
        <source>Porta DICOM ok e WADO ok (respondeu em %1 ms)</source>
        <translation>DICOM port ok and WADO ok (answered in %1 ms)</translation>
    </message>
    <message>
        <source>identificador de estudo inválido</source>
        <translation>invalid study identifier</translation>
    </message>
    <message>
        <source>o servidor listou uma série com identificador inválido</source>
        <translation>the server listed a series with an invalid identifier</translation>
    </message>
    <message>
        <source>o servidor listou uma imagem com identificador inválido</source>
        <translation>the server listed an image with an invalid identifier</translation>
    </message>
    <message>
        <source>Download cancelado.</source>
        <translation>Download cancelled.</translation>
    </message>
    <message>
        <source>%1 de %2 imagem(ns) baixada(s) por WADO; %3</source>
        <translation>%1 of %2 image(s) downloaded by WADO; %3</translation>
    </message>
    <message>
        <source>completo</source>
        <translation>complete</translation>
    </message>
    <message>
        <source>o servidor não listou nenhuma imagem desse estudo</source>
        <translation>the server listed no image of this study</translation>
    </message>
    <message>
        <source>não foi possível gravar a imagem (disco cheio?)</source>
        <translation>the image could not be written (disk full?)</translation>
    </message>
    <message>
        <source>o servidor não devolveu um arquivo DICOM (confira o caminho do WADO)</source>
        <translation>the server did not return a DICOM file (check the WADO path)</translation>
    </message>
    <message>
        <source>%1 imagem(ns) baixada(s) por WADO de %2</source>
        <translation>%1 image(s) downloaded by WADO from %2</translation>
    </message>
    <message>
        <source>Preencha a URL DICOMweb (WADO-RS/QIDO-RS) do servidor.</source>
        <translation>Fill in the server&apos;s DICOMweb URL (WADO-RS/QIDO-RS).</translation>
    </message>
    <message>
        <source>A URL DICOMweb precisa começar com http:// ou https://.</source>
        <translation>The DICOMweb URL must start with http:// or https://.</translation>
    </message>
    <message>
        <source>A URL DICOMweb precisa do endereço do servidor (IP ou nome).</source>
        <translation>The DICOMweb URL needs the server&apos;s address (IP or name).</translation>
    </message>
    <message>
        <source>Porta da URL DICOMweb inválida.</source>
        <translation>Invalid port in the DICOMweb URL.</translation>
    </message>
    <message>
        <source>Tire o usuário e a senha da URL DICOMweb: use o campo Autenticação, que guarda a senha no cofre do sistema.</source>
        <translation>Remove the user name and password from the DICOMweb URL: use the Authentication field, which keeps the password in the system vault.</translation>
    </message>
    <message>
        <source>A senha ou o token vai sem criptografia (http://) até %1: quem estiver na rede pode ler. Use https:// se o PACS oferecer.</source>
        <translation>The password or token travels unencrypted (http://) to %1: anyone on the network can read it. Use https:// if the PACS offers it.</translation>
    </message>
    <message>
        <source>o servidor mandou para outro endereço (%1), que não recebe a senha nem o pedido: confira a URL</source>
        <translation>the server redirected to another address (%1), which receives neither the password nor the request: check the URL</translation>
    </message>
    <message>
        <source>redirecionamentos demais: confira a URL</source>
        <translation>too many redirects: check the URL</translation>
    </message>
    <message>
        <source>Mostra esta ajuda das opções da linha de comando.</source>
        <translation>Displays this help on the command-line options.</translation>
    </message>
    <message>
        <source>Mostra a versão do programa.</source>
        <translation>Displays the program&apos;s version.</translation>
    </message>
    <message>
        <source>%1a</source>
        <comment>idade em anos</comment>
        <translation>%1y</translation>
    </message>
    <message>
        <source>%1m</source>
        <comment>idade em meses</comment>
        <translation>%1m</translation>
    </message>
    <message>
        <source>%1s</source>
        <comment>idade em semanas</comment>
        <translation>%1w</translation>
    </message>
    <message>
        <source>%1d</source>
        <comment>idade em dias</comment>
        <translation>%1d</translation>
    </message>
    <message>
        <source>O exame %1 não está na lista deste pedido: laude só os exames da lista.</source>
        <translation>Exam %1 is not in this request&apos;s list: report only the exams of the list.</translation>
    </message>
    <message>
        <source>O exame %1 é de outro paciente: recusado.</source>
        <translation>Exam %1 belongs to another patient: refused.</translation>
    </message>
    <message>
        <source>O campo exame é o número do exame na lista deste pedido (1 = o aberto).</source>
        <translation>The exam field is the exam&apos;s number in this request&apos;s list (1 = the open one).</translation>
    </message>
    <message>
        <source>As imagens do exame %1 não estão neste computador.</source>
        <translation>The images of exam %1 are not on this computer.</translation>
    </message>
    <message>
        <source>O laudo de outro exame não pode ser guardado nesta janela.</source>
        <translation>The report of another exam cannot be kept in this window.</translation>
    </message>
    <message>
        <source>O rascunho deste exame não foi guardado.</source>
        <translation>The draft of this exam was not kept.</translation>
    </message>
    <message>
        <source>inglês</source>
        <translation>English</translation>
    </message>
    <message>
        <source>espanhol</source>
        <translation>Spanish</translation>
    </message>
    <message>
        <source>português</source>
        <translation>Portuguese</translation>
    </message>
    <message>
        <source>Estruturas habituais</source>
        <translation>Usual structures</translation>
    </message>
    <message>
        <source>Escreva um pouco do laudo antes: a lista vale para a língua do texto.</source>
        <translation>Write some of the report first: the list applies to the language of the text.</translation>
    </message>
    <message>
        <source>Sem a descrição do exame não dá para guardar uma lista.</source>
        <translation>Without the exam description a list cannot be kept.</translation>
    </message>
    <message>
        <source>Este exame</source>
        <translation>This exam</translation>
    </message>
    <message>
        <source>A lista vale para os próximos laudos deste tipo de exame.</source>
        <translation>The list applies to the next reports of this kind of exam.</translation>
    </message>
    <message>
        <source>Uma estrutura por linha, as que você cita mesmo quando normais. Sinônimos depois de &quot;;&quot;. Lista para laudos em %1.</source>
        <translation>One structure per line, those you cite even when normal. Synonyms after &quot;;&quot;. List for reports in %1.</translation>
    </message>
    <message>
        <source>Termine com * para valer o começo da palavra: pancreát* acha pancreático e pancreatite. Acento, maiúsculas e plural não importam.</source>
        <translation>End with * to match the beginning of a word: pancreát* finds pancreático and pancreatite. Accents, capitals and plurals do not matter.</translation>
    </message>
    <message>
        <source>Exemplo: vesícula biliar; colecisto. Só estruturas anatômicas: a conferência só diz o que não foi citado.</source>
        <translation>Example: vesícula biliar; colecisto. Anatomical structures only: the check only tells what was not cited.</translation>
    </message>
    <message>
        <source>Lista inicial</source>
        <translation>Initial list</translation>
    </message>
    <message>
        <source>Não há lista inicial para este exame.</source>
        <translation>There is no initial list for this exam.</translation>
    </message>
    <message>
        <source>Volta à lista tirada do seu modelo de laudo deste exame ou à lista inicial do programa. Só grava ao salvar.</source>
        <translation>Goes back to the list taken from your report template for this exam or to the program&apos;s initial list. Nothing is written until you save.</translation>
    </message>
    <message>
        <source>Grava a lista neste computador. O laudo não muda.</source>
        <translation>Writes the list on this computer. The report does not change.</translation>
    </message>
    <message>
        <source>Fecha sem gravar.</source>
        <translation>Closes without writing.</translation>
    </message>
    <message>
        <source>Não foi possível ler as listas salvas. Os arquivos foram preservados.</source>
        <translation>The saved lists could not be read. The files were preserved.</translation>
    </message>
    <message>
        <source>Não foi possível gravar a lista.</source>
        <translation>The list could not be written.</translation>
    </message>
    <message>
        <source>Espessura %1 mm</source>
        <translation>Thickness %1 mm</translation>
    </message>
    <message>
        <source>Fusão sem registro: alinhamento não conferido</source>
        <translation>Unregistered fusion: alignment not checked</translation>
    </message>
    <message>
        <source>Fusão</source>
        <translation>Fusion</translation>
    </message>
</context>
<context>
    <name>ReportDialog</name>
    <message>
        <source>Sem espaço em disco. Libere espaço e tente de novo.</source>
        <translation>No disk space. Free some space and try again.</translation>
    </message>
    <message>
        <source>Não deu para gerar o PDF. Feche o arquivo se estiver aberto e tente de novo.</source>
        <translation>The PDF could not be made. Close the file if it is open and try again.</translation>
    </message>
</context>
<context>
    <name>ReportPdf</name>
    <message>
        <source>%1 (continuação)</source>
        <translation>%1 (continued)</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Gerado em %1</source>
        <translation>Generated on %1</translation>
    </message>
    <message>
        <source>Paciente</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>O laudo passou de %1 páginas; o PDF não foi gerado.</source>
        <translation>The report is longer than %1 pages; the PDF was not created.</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1.</source>
        <translation>Could not write %1.</translation>
    </message>
</context>
<context>
    <name>ReportTemplates</name>
    <message>
        <source>%1 não parece um documento do Word (.docx).</source>
        <translation>%1 does not look like a Word document (.docx).</translation>
    </message>
    <message>
        <source>%1 não tem texto.</source>
        <translation>%1 has no text.</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1.</source>
        <translation>%1 could not be written.</translation>
    </message>
    <message>
        <source>Não foi possível ler a biblioteca de modelos. Os arquivos foram preservados.</source>
        <translation>The template library could not be read. The files were preserved.</translation>
    </message>
    <message>
        <source>A biblioteca de modelos ficaria grande demais para ser lida de novo; nada foi salvo. Apague ou encurte alguns modelos.</source>
        <translation>The template library would be too large to be read again; nothing was saved. Delete or shorten some templates.</translation>
    </message>
    <message>
        <source>Falha ao salvar a biblioteca de modelos em %1.</source>
        <translation>Could not save the template library in %1.</translation>
    </message>
    <message>
        <source>Biblioteca de modelos inválida ou de versão não suportada. Os dados salvos foram preservados.</source>
        <translation>Template library invalid or of an unsupported version. The saved data were preserved.</translation>
    </message>
    <message>
        <source> (importado)</source>
        <translation> (imported)</translation>
    </message>
    <message>
        <source>Não foi possível abrir %1.</source>
        <translation>%1 could not be opened.</translation>
    </message>
    <message>
        <source>%1 é grande demais para um modelo de laudo.</source>
        <translation>%1 is too large for a report template.</translation>
    </message>
    <message>
        <source>%1 não é uma biblioteca de modelos.</source>
        <translation>%1 is not a template library.</translation>
    </message>
</context>
<context>
    <name>ReportVersions</name>
    <message>
        <source>Médico</source>
        <translation>Physician</translation>
    </message>
    <message>
        <source>Salvamento automático (não salvo)</source>
        <translation>Autosave (not saved)</translation>
    </message>
    <message>
        <source>Sovra</source>
        <translation>Sovra</translation>
    </message>
    <message>
        <source>Médico (rascunho do lote)</source>
        <translation>Physician (batch draft)</translation>
    </message>
    <message>
        <source>Antes de restaurar</source>
        <translation>Before restoring</translation>
    </message>
    <message>
        <source>Laudo novo</source>
        <translation>New report</translation>
    </message>
    <message>
        <source>Versão anterior</source>
        <translation>Earlier version</translation>
    </message>
    <message>
        <source>Laudo salvo</source>
        <translation>Saved report</translation>
    </message>
    <message>
        <source>Cópia de segurança (.bak)</source>
        <translation>Backup copy (.bak)</translation>
    </message>
</context>
<context>
    <name>SliceView</name>
    <message>
        <source>Subtração</source>
        <translation>Subtraction</translation>
    </message>
</context>
<context>
    <name>SmartMeasure</name>
    <message>
        <source>distância</source>
        <translation>distance</translation>
    </message>
    <message>
        <source>ângulo</source>
        <translation>angle</translation>
    </message>
    <message>
        <source>área</source>
        <translation>area</translation>
    </message>
    <message>
        <source>ROI circular</source>
        <translation>circular ROI</translation>
    </message>
    <message>
        <source>RECIST (eixo longo e curto)</source>
        <translation>RECIST (long and short axis)</translation>
    </message>
    <message>
        <source>comprimento livre</source>
        <translation>free length</translation>
    </message>
    <message>
        <source>Medir: clique do outro lado da lesão (eixo longo)</source>
        <translation>Measure: click the other side of the lesion (long axis)</translation>
    </message>
    <message>
        <source>Medir: distância · clique ao lado: ângulo ou eixo curto</source>
        <translation>Measure: distance · click beside it: angle or short axis</translation>
    </message>
    <message>
        <source>Medir: %1</source>
        <translation>Measure: %1</translation>
    </message>
    <message>
        <source> · Tab: trocar para %1</source>
        <translation> · Tab: switch to %1</translation>
    </message>
    <message>
        <source>Medir: traço curto, nada medido</source>
        <translation>Measure: stroke too short, nothing measured</translation>
    </message>
</context>
<context>
    <name>StatusCard</name>
    <message>
        <source>Mensagens (%1)</source>
        <translation>Messages (%1)</translation>
    </message>
    <message>
        <source>Mensagem nova (ex.: resposta de segunda opinião): clique para ver; arraste para o lado</source>
        <translation>New message (e.g. a second-opinion answer): click to see it; drag it aside</translation>
    </message>
    <message>
        <source>Mensagens do processamento (clique para ver; arraste para o lado)</source>
        <translation>Processing messages (click to see them; drag aside)</translation>
    </message>
    <message>
        <source>Nenhuma mensagem ainda.</source>
        <translation>No messages yet.</translation>
    </message>
</context>
<context>
    <name>VolumeCta</name>
    <message>
        <source>Volume inválido para angio-TC.</source>
        <translation>Invalid volume for CT angiography.</translation>
    </message>
    <message>
        <source>Tipo de voxel não suportado.</source>
        <translation>Unsupported voxel type.</translation>
    </message>
    <message>
        <source>Nenhum vaso contrastado encontrado com esses limiares (vessel_lo %1 HU, bone_hu %2 HU).</source>
        <translation>No contrast-filled vessel found with these thresholds (vessel_lo %1 HU, bone_hu %2 HU).</translation>
    </message>
    <message>
        <source>Faltou memória para separar vasos e osso.</source>
        <translation>Not enough memory to separate vessels and bone.</translation>
    </message>
</context>
<context>
    <name>qd::app::AnonymizeDialog</name>
    <message>
        <source>Anonimizar estudo</source>
        <translation>Anonymize study</translation>
    </message>
    <message>
        <source>Nome do paciente:</source>
        <translation>Patient name:</translation>
    </message>
    <message>
        <source>ID do paciente:</source>
        <translation>Patient ID:</translation>
    </message>
    <message>
        <source>Manter as datas (sem isso, ficam só com o ano)</source>
        <translation>Keep the dates (otherwise only the year stays)</translation>
    </message>
    <message>
        <source>Manter descrições do estudo e das séries</source>
        <translation>Keep study and series descriptions</translation>
    </message>
    <message>
        <source>Manter sexo e idade</source>
        <translation>Keep sex and age</translation>
    </message>
    <message>
        <source>Nomes de médicos e da instituição, endereços, números de acesso e tags privadas são sempre removidos; os UIDs são trocados.</source>
        <translation>Physician and institution names, addresses, accession numbers and private tags are always removed; the UIDs are replaced.</translation>
    </message>
    <message>
        <source>Adicionar ao banco como novo estudo</source>
        <translation>Add to the database as a new study</translation>
    </message>
    <message>
        <source>Gravar numa pasta...</source>
        <translation>Save to a folder...</translation>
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
        <translation>Frames per second</translation>
    </message>
    <message>
        <source>Pausar (M)</source>
        <translation>Pause (M)</translation>
    </message>
    <message>
        <source>Reproduzir (M)</source>
        <translation>Play (M)</translation>
    </message>
    <message>
        <source>fase %1/%2</source>
        <translation>phase %1/%2</translation>
    </message>
</context>
<context>
    <name>qd::app::CinematicPanel</name>
    <message>
        <source>Luz: direção</source>
        <translation>Light: direction</translation>
    </message>
    <message>
        <source>Luz: altura</source>
        <translation>Light: height</translation>
    </message>
    <message>
        <source>Intensidade</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Cor da luz (fria a quente)</source>
        <translation>Light colour (cool to warm)</translation>
    </message>
    <message>
        <source>Luz de preenchimento</source>
        <translation>Fill light</translation>
    </message>
    <message>
        <source>Luz ambiente</source>
        <translation>Ambient light</translation>
    </message>
    <message>
        <source>Brilho</source>
        <translation>Shine</translation>
    </message>
    <message>
        <source>Polimento</source>
        <translation>Gloss</translation>
    </message>
    <message>
        <source>Exposição</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Estúdio</source>
        <translation>Studio</translation>
    </message>
    <message>
        <source>Preto</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Forense</source>
        <translation>Forensic</translation>
    </message>
    <message>
        <source>Claro</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Fundo</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Rápida</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Alta</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Tom fílmico</source>
        <translation>Filmic tone</translation>
    </message>
    <message>
        <source>Luz de fábrica</source>
        <translation>Factory light</translation>
    </message>
    <message>
        <source>Segure para ver o visual de fábrica desta predefinição</source>
        <translation>Hold to see this preset&apos;s factory look</translation>
    </message>
</context>
<context>
    <name>qd::app::CurvedLayout</name>
    <message>
        <source>MPR curvo pronto: a marcação parou. Arraste qualquer ponto para ajustar a curva; para outra curva, &quot;Iniciar marcação&quot; ou o botão Curvo de novo.</source>
        <translation>Curved MPR ready: marking stopped. Drag any point to adjust the curve; for another curve, &quot;Start marking&quot; or the Curved button again.</translation>
    </message>
    <message>
        <source>Abra uma série com várias imagens (TC ou RM em volume) no quadro ativo.</source>
        <translation>Open a series with several images (volume CT or MR) in the active pane.</translation>
    </message>
    <message>
        <source>MPR curvo: clique quantos pontos quiser ao longo da estrutura no quadro da esquerda; a reconstrução se alinha a cada ponto e os cortes A, B e C acompanham. Duplo clique ou Enter termina.</source>
        <translation>Curved MPR: click as many points as you like along the structure in the left pane; the reconstruction follows each point and cuts A, B and C follow. Double click or Enter ends.</translation>
    </message>
    <message>
        <source>MPR curvo: a última reconstrução desta série voltou. Arraste os pontos, continue clicando ou apague a curva para começar outra.</source>
        <translation>Curved MPR: the last reconstruction of this series is back. Drag the points, keep clicking or clear the curve to start another.</translation>
    </message>
    <message>
        <source>Nova marcação: clique quantos pontos quiser ao longo da estrutura no quadro da esquerda; duplo clique ou Enter termina.</source>
        <translation>New marking: click as many points as you like along the structure in the left pane; double click or Enter ends.</translation>
    </message>
    <message numerus="yes">
        <source>%n medida(s) do MPR curvo apagada(s): foram feitas em outra reconstrução.</source>
        <translation>
            <numerusform>%n curved MPR measurement deleted: it was made on another reconstruction.</numerusform>
            <numerusform>%n curved MPR measurements deleted: they were made on another reconstruction.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A reconstrução vai mudar e %n medida(s) do MPR curvo será(ão) apagada(s). Continuar?</source>
        <translation>
            <numerusform>The reconstruction will change and %n curved MPR measurement will be deleted. Continue?</numerusform>
            <numerusform>The reconstruction will change and %n curved MPR measurements will be deleted. Continue?</numerusform>
        </translation>
    </message>
    <message>
        <source>MPR curvo</source>
        <translation>Curved MPR</translation>
    </message>
    <message>
        <source>Corte %1</source>
        <translation>Cut %1</translation>
    </message>
    <message>
        <source>Cortes transversais: caminho de %1 mm; A-B %2 mm, B-C %2 mm. Continue clicando para alinhar; duplo clique ou Enter termina.</source>
        <translation>Cross-sections: path of %1 mm; A-B %2 mm, B-C %2 mm. Keep clicking to align; double click or Enter ends.</translation>
    </message>
    <message>
        <source>MPR curvo %1, girado %2°. A roda do mouse no quadro gira a reconstrução em torno da curva.</source>
        <translation>Curved MPR %1, turned %2°. The mouse wheel over the pane turns the reconstruction about the curve.</translation>
    </message>
    <message>
        <source>esticado</source>
        <translation>stretched</translation>
    </message>
    <message>
        <source>como marcado</source>
        <translation>as marked</translation>
    </message>
    <message>
        <source>Iniciar marcação</source>
        <translation>Start marking</translation>
    </message>
    <message>
        <source>Começa uma nova curva: clique ponto a ponto ao longo da estrutura; duplo clique ou Enter termina (também pelo botão Curvo)</source>
        <translation>Starts a new curve: click point by point along the structure; double click or Enter ends (also with the Curved button)</translation>
    </message>
    <message>
        <source>Desfazer ponto</source>
        <translation>Undo point</translation>
    </message>
    <message>
        <source>Apaga o último ponto da curva (%1, Delete)</source>
        <translation>Deletes the curve&apos;s last point (%1, Delete)</translation>
    </message>
    <message>
        <source>Apagar curva</source>
        <translation>Clear curve</translation>
    </message>
    <message>
        <source>Apaga todos os pontos (%1)</source>
        <translation>Deletes all points (%1)</translation>
    </message>
    <message>
        <source>Sair do Curvo</source>
        <translation>Leave Curved</translation>
    </message>
    <message>
        <source>Volta à série em tela cheia; a última curva desta série fica guardada para quando reabrir o Curvo</source>
        <translation>Back to the series in full screen; this series&apos; last curve is kept for when Curved opens again</translation>
    </message>
    <message>
        <source>Medir</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Régua no MPR curvo: clique e arraste para medir distâncias</source>
        <translation>Ruler on the curved MPR: click and drag to measure distances</translation>
    </message>
    <message>
        <source>Desfazer medida</source>
        <translation>Undo measurement</translation>
    </message>
    <message>
        <source>Apaga a última medida do MPR curvo</source>
        <translation>Deletes the last measurement of the curved MPR</translation>
    </message>
    <message>
        <source>Apagar medidas</source>
        <translation>Clear measurements</translation>
    </message>
    <message>
        <source>Apaga todas as medidas do MPR curvo</source>
        <translation>Deletes all measurements of the curved MPR</translation>
    </message>
    <message>
        <source>Esticar</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Mostra o MPR curvo esticado: a curva achatada no plano, sem os desníveis das fatias em que cada ponto foi marcado. Desligado, a imagem segue a curva como foi marcada. A roda do mouse no quadro gira a reconstrução em torno da curva.</source>
        <translation>Shows the curved MPR stretched: the curve flattened onto the plane, without the steps between the slices each point was marked on. Off, the image follows the curve as marked. The mouse wheel over the pane turns the reconstruction about the curve.</translation>
    </message>
    <message>
        <source>Linhas</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Mostra no plano e no MPR curvo onde estão os cortes A (vermelho), B (roxo) e C (amarelo) dos quadros da direita; acompanham a rolagem de cada um</source>
        <translation>Shows on the plane and on the curved MPR where cuts A (red), B (purple) and C (yellow) of the right-hand panes lie; they follow each one&apos;s scrolling</translation>
    </message>
    <message>
        <source>Criar séries</source>
        <translation>Create series</translation>
    </message>
    <message>
        <source>Salva cada quadro (plano, MPR curvo, cortes A, B e C) como uma série DICOM e mais uma série com a tela inteira do módulo</source>
        <translation>Saves each pane (plane, curved MPR, cuts A, B and C) as a DICOM series, plus one series with the module&apos;s whole screen</translation>
    </message>
    <message>
        <source>Marque a curva primeiro: as séries saem do que está na tela do módulo Curvo.</source>
        <translation>Mark the curve first: the series come from what the Curved module shows.</translation>
    </message>
    <message>
        <source>Curvo - plano com a curva</source>
        <translation>Curved - plane with the curve</translation>
    </message>
    <message>
        <source>Curvo - MPR curvo</source>
        <translation>Curved - curved MPR</translation>
    </message>
    <message>
        <source>Curvo - corte A</source>
        <translation>Curved - cut A</translation>
    </message>
    <message>
        <source>Curvo - corte B</source>
        <translation>Curved - cut B</translation>
    </message>
    <message>
        <source>Curvo - corte C</source>
        <translation>Curved - cut C</translation>
    </message>
    <message>
        <source>Curvo - tela inteira</source>
        <translation>Curved - whole screen</translation>
    </message>
    <message>
        <source>Abra o estudo antes de criar as séries.</source>
        <translation>Open the study before creating the series.</translation>
    </message>
    <message>
        <source>Falha ao criar as séries: %1</source>
        <translation>Could not create the series: %1</translation>
    </message>
    <message>
        <source>%1 série(s) criada(s)</source>
        <translation>%1 series created</translation>
    </message>
    <message>
        <source>Adicionando as séries do MPR curvo ao estudo...</source>
        <translation>Adding the curved MPR series to the study...</translation>
    </message>
    <message>
        <source>Criando as séries do MPR curvo...</source>
        <translation>Creating the curved MPR series...</translation>
    </message>
</context>
<context>
    <name>qd::app::CurvoBar</name>
    <message>
        <source>Arraste pela alça para mover estes botões dentro do quadro</source>
        <translation>Drag by the handle to move these buttons within the pane</translation>
    </message>
</context>
<context>
    <name>qd::app::DatabasePanel</name>
    <message>
        <source>Não foi possível abrir o banco de estudos: %1</source>
        <translation>Could not open the study database: %1</translation>
    </message>
    <message>
        <source>Paciente, exame, data, acesso, modalidade...</source>
        <translation>Patient, exam, date, accession, modality...</translation>
    </message>
    <message>
        <source>Buscar nos laudos</source>
        <translation>Search the reports</translation>
    </message>
    <message>
        <source>Buscar estas palavras nos laudos deste computador (ex.: hamartoma). Nada é enviado.</source>
        <translation>Search these words in the reports on this computer (e.g. hamartoma). Nothing is sent.</translation>
    </message>
    <message>
        <source>até</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Todas modalidades</source>
        <translation>All modalities</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Paciente atual</source>
        <translation>Current patient</translation>
    </message>
    <message>
        <source>Recentes</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Adicionados hoje</source>
        <translation>Added today</translation>
    </message>
    <message>
        <source>Adicionados em 7 dias</source>
        <translation>Added in the last 7 days</translation>
    </message>
    <message>
        <source>Adicionados em 30 dias</source>
        <translation>Added in the last 30 days</translation>
    </message>
    <message>
        <source>Achados críticos primeiro</source>
        <translation>Critical findings first</translation>
    </message>
    <message>
        <source>Prioridade e prazo primeiro</source>
        <translation>Priority and deadline first</translation>
    </message>
    <message>
        <source>Todos os exames: urgentes, pronto-socorro e internados no alto, o prazo que acaba antes primeiro. Só com dado de prioridade do RIS ou do DICOM. A ordem só muda ao escolher ou atualizar a lista.</source>
        <translation>All exams: urgent, emergency and inpatients at the top, the earliest deadline first. Only with priority data from the RIS or DICOM. The order only changes when you choose or refresh the list.</translation>
    </message>
    <message>
        <source>Só atrasados e vencendo</source>
        <translation>Only overdue and due soon</translation>
    </message>
    <message>
        <source>Os mesmos exames do contador do rodapé: dos últimos 7 dias, sem laudo salvo neste visualizador, com o prazo estourado ou que vencem em breve, na ordem de prioridade e prazo. Os outros filtros não valem aqui. O limite de &quot;vence em breve&quot; fica em Preferências › Armazenamento.</source>
        <translation>The same exams as the counter in the footer: from the last 7 days, without a report saved in this viewer, overdue or due soon, ordered by priority and deadline. The other filters do not apply here. The &quot;due soon&quot; limit is in Preferences › Storage.</translation>
    </message>
    <message>
        <source>Paciente atual: todos os exames do paciente aberto. Recentes: abertos por último. Adicionados: pela data em que entraram no banco. Achados críticos primeiro: todos os exames, com os de achado crítico (linha vermelha) no alto. Prioridade e prazo primeiro: urgentes, pronto-socorro e internados no alto. Só atrasados e vencendo: os exames do contador de prazo do rodapé.</source>
        <translation>Current patient: all exams of the open patient. Recent: the last opened. Added: by the date they entered the database. Critical findings first: all exams, with those with a critical finding (red row) at the top. Priority and deadline first: urgent, emergency and inpatients at the top. Only overdue and due soon: the exams of the deadline counter in the footer.</translation>
    </message>
    <message>
        <source>Limpar filtro</source>
        <translation>Clear filter</translation>
    </message>
    <message>
        <source>Limpar filtros</source>
        <translation>Clear filters</translation>
    </message>
    <message>
        <source>Laudar com o %1</source>
        <translation>Report with %1</translation>
    </message>
    <message>
        <source>Laudos do %1</source>
        <translation>%1 reports</translation>
    </message>
    <message>
        <source>Todos os exames do laudo automático: prontos para revisar, na fila, não laudados e falhas.</source>
        <translation>All exams of automatic reporting: ready to review, queued, not reported and failed.</translation>
    </message>
    <message>
        <source>Pesquisa</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Número de Registro</source>
        <translation>Accession Number</translation>
    </message>
    <message>
        <source>Data do Estudo</source>
        <translation>Study Date</translation>
    </message>
    <message>
        <source>Modalidades</source>
        <translation>Modalities</translation>
    </message>
    <message>
        <source>Mostrar</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Nome do Paciente</source>
        <translation>Patient Name</translation>
    </message>
    <message>
        <source>ID do Paciente</source>
        <translation>Patient ID</translation>
    </message>
    <message>
        <source>Modalidade</source>
        <translation>Modality</translation>
    </message>
    <message>
        <source>Nascimento</source>
        <translation>Birth Date</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Idade</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>Adquirido</source>
        <translation>Acquired</translation>
    </message>
    <message>
        <source>Adicionado</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>Última Visualização</source>
        <translation>Last Viewed</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Imagens</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Prazo</source>
        <translation>Deadline</translation>
    </message>
    <message>
        <source>Prioridade e tempo até o prazo do laudo (âmbar: perto; vermelho: atrasado). Só com dado do RIS ou do DICOM. Prazos em Preferências › Armazenamento. Botão direito no cabeçalho esconde a coluna.</source>
        <translation>Priority and time left until the report deadline (amber: close; red: overdue). Only with data from the RIS or DICOM. Deadlines in Preferences › Storage. Right-click the header to hide the column.</translation>
    </message>
    <message>
        <source>Abrir o laudo</source>
        <translation>Open the report</translation>
    </message>
    <message>
        <source>Abre o exame e a janela do laudo dele: o laudo salvo ou o rascunho do %1 (sugestão — conferir). Sem laudo, fica cinza.</source>
        <translation>Opens the exam and its report window: the saved report or the %1 draft (suggestion — verify). Gray when there is no report.</translation>
    </message>
    <message>
        <source>Laudar este exame com o %1</source>
        <translation>Report this exam with %1</translation>
    </message>
    <message>
        <source>Laudar com o %1...</source>
        <translation>Report with %1...</translation>
    </message>
    <message>
        <source>Preparar rascunhos do %1...</source>
        <translation>Prepare %1 drafts...</translation>
    </message>
    <message>
        <source>O %1 prepara em segundo plano o rascunho do laudo dos exames selecionados. O rascunho aparece no editor de laudo ao abrir o exame, marcado &quot;sugestão — conferir&quot;; nada é salvo nem enviado.</source>
        <translation>%1 prepares the report draft of the selected exams in the background. The draft appears in the report editor when the exam is opened, marked &quot;suggestion — verify&quot;; nothing is saved or sent.</translation>
    </message>
    <message>
        <source>Marcar achado crítico</source>
        <translation>Mark critical finding</translation>
    </message>
    <message>
        <source>A linha do exame fica vermelha na lista. Só neste computador; nada vai para o RIS e ninguém é avisado.</source>
        <translation>The exam&apos;s row turns red in the list. Only on this computer; nothing goes to the RIS and nobody is notified.</translation>
    </message>
    <message>
        <source>Tirar marca de achado crítico</source>
        <translation>Remove critical finding mark</translation>
    </message>
    <message>
        <source>A linha volta ao normal. Se a marca veio da leitura do laudo, ela não volta sozinha neste exame.</source>
        <translation>The row goes back to normal. If the mark came from reading the report, it does not come back by itself on this exam.</translation>
    </message>
    <message>
        <source>Excluir estudo...</source>
        <translation>Delete study...</translation>
    </message>
    <message>
        <source>Tira da lista deste computador e apaga os arquivos baixados e o laudo gravado aqui. Não apaga do PACS nem do RIS. Pede confirmação.</source>
        <translation>Removes it from the list on this computer and deletes the downloaded files and the report saved here. Does not delete it from the PACS or the RIS. Asks for confirmation.</translation>
    </message>
    <message>
        <source>Enviar para PACS...</source>
        <translation>Send to PACS...</translation>
    </message>
    <message>
        <source>Atualizar do PACS (séries novas)</source>
        <translation>Update from PACS (new series)</translation>
    </message>
    <message>
        <source>Sessões salvas...</source>
        <translation>Saved sessions...</translation>
    </message>
    <message>
        <source>Reconstruções salvas deste exame (planos, curvas, cortes do 3D): escolha uma para abrir o exame como estava.</source>
        <translation>Saved reconstructions of this exam (planes, curves, 3D cuts): choose one to open the exam as it was.</translation>
    </message>
    <message>
        <source>Anonimizar...</source>
        <translation>Anonymize...</translation>
    </message>
    <message>
        <source>Baixar DICOM (zip)...</source>
        <translation>Download DICOM (zip)...</translation>
    </message>
    <message>
        <source>Salva as imagens DICOM do exame num arquivo .zip (com DICOMDIR), na pasta Downloads ou onde você escolher</source>
        <translation>Saves the exam&apos;s DICOM images in a .zip file (with DICOMDIR), in the Downloads folder or wherever you choose</translation>
    </message>
    <message>
        <source>Exportar para CD ou pendrive (DICOMDIR)...</source>
        <translation>Export to CD or USB drive (DICOMDIR)...</translation>
    </message>
    <message>
        <source>Gravar em CD/DVD...</source>
        <translation>Burn to CD/DVD...</translation>
    </message>
    <message>
        <source>Salvar imagem ISO do CD...</source>
        <translation>Save CD ISO image...</translation>
    </message>
    <message>
        <source>Mostrar prévia ao selecionar</source>
        <translation>Show preview on selection</translation>
    </message>
    <message>
        <source>%1 série(s)</source>
        <translation>%1 series</translation>
    </message>
    <message>
        <source>%1 série(s), acesso %2</source>
        <translation>%1 series, accession %2</translation>
    </message>
    <message>
        <source>Nenhum estudo no banco ainda.&lt;br&gt;&lt;br&gt;Importe uma pasta ou CD,&lt;br&gt;arraste arquivos para a janela&lt;br&gt;ou baixe do PACS.</source>
        <translation>No studies in the database yet.&lt;br&gt;&lt;br&gt;Import a folder or CD,&lt;br&gt;drag files onto the window&lt;br&gt;or download from the PACS.</translation>
    </message>
    <message>
        <source>Nenhum estudo no banco ainda.&lt;br&gt;&lt;br&gt;Importe uma pasta ou CD (%1),&lt;br&gt;arraste arquivos para a janela&lt;br&gt;ou baixe do PACS.</source>
        <translation>No studies in the database yet.&lt;br&gt;&lt;br&gt;Import a folder or CD (%1),&lt;br&gt;drag files onto the window&lt;br&gt;or download from the PACS.</translation>
    </message>
    <message>
        <source>Excluir exames</source>
        <translation>Delete exams</translation>
    </message>
    <message>
        <source>banco local</source>
        <translation>local database</translation>
    </message>
    <message>
        <source>com o laudo</source>
        <translation>with the report</translation>
    </message>
    <message>
        <source>A exclusão anterior ainda está terminando. Tente de novo em instantes.</source>
        <translation>The previous deletion is still finishing. Try again in a moment.</translation>
    </message>
    <message>
        <source>Há uma importação de exames em curso. Aguarde ela terminar para excluir.</source>
        <translation>An exam import is in progress. Wait for it to finish before deleting.</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Começou uma importação de exames enquanto a pergunta estava aberta. Nada foi excluído: aguarde ela terminar e exclua de novo.</source>
        <translation>An exam import started while the question was open. Nothing was deleted: wait for it to finish and delete again.</translation>
    </message>
    <message>
        <source>Excluindo 1 exame...</source>
        <translation>Deleting 1 exam...</translation>
    </message>
    <message>
        <source>Excluindo %1 exames...</source>
        <translation>Deleting %1 exams...</translation>
    </message>
</context>
<context>
    <name>qd::app::KeyImageRoom</name>
    <message>
        <source>Exame anterior (%1)</source>
        <translation>Prior exam (%1)</translation>
    </message>
    <message>
        <source>%1, imagem %2</source>
        <translation>%1, image %2</translation>
    </message>
    <message>
        <source>Exame anterior (%1), %2</source>
        <translation>Prior exam (%1), %2</translation>
    </message>
    <message>
        <source>Abra uma série para marcar imagens-chave.</source>
        <translation>Open a series to mark key images.</translation>
    </message>
    <message>
        <source>Marque a imagem-chave no plano original da série: vistas reformatadas e 3D ainda não entram como imagem-chave.</source>
        <translation>Mark the key image in the series&apos; original plane: reformatted and 3D views do not yet become key images.</translation>
    </message>
    <message>
        <source>Imagem %1 marcada como chave (%2 no estudo).</source>
        <translation>Image %1 marked as key (%2 in the study).</translation>
    </message>
    <message>
        <source>É do exame anterior: não vai com o laudo deste (Preferências › Medidas leva também).</source>
        <translation>It belongs to the prior exam: it does not go with this report (Preferences › Measurements takes it too).</translation>
    </message>
    <message>
        <source>Passa do limite de %1 do laudo: esta não vai com ele (Preferências › Medidas).</source>
        <translation>Beyond the report&apos;s limit of %1: this one does not go with it (Preferences › Measurements).</translation>
    </message>
    <message>
        <source>Imagem %1 deixou de ser chave.</source>
        <translation>Image %1 is no longer a key image.</translation>
    </message>
</context>
<context>
    <name>qd::app::LaunchOpener</name>
    <message>
        <source>Abrir exame do RIS</source>
        <translation>Open RIS exam</translation>
    </message>
    <message>
        <source>Laudos do portal do paciente disponíveis em Arquivo › Laudos do portal do paciente.</source>
        <translation>Patient portal reports available in File › Patient portal reports.</translation>
    </message>
    <message>
        <source>Este exame já está sendo baixado; ele abre assim que terminar.</source>
        <translation>This exam is already being downloaded; it opens as soon as it finishes.</translation>
    </message>
    <message>
        <source>Baixando o exame do RIS...</source>
        <translation>Downloading the exam from the RIS...</translation>
    </message>
    <message>
        <source>Conectando ao PACS...</source>
        <translation>Connecting to the PACS...</translation>
    </message>
    <message>
        <source>Baixando o exame do PACS...</source>
        <translation>Downloading the exam from the PACS...</translation>
    </message>
    <message>
        <source>Baixando o exame do PACS: %1/%2 imagens</source>
        <translation>Downloading the exam from the PACS: %1/%2 images</translation>
    </message>
    <message numerus="yes">
        <source>%n imagem(ns) baixada(s) do PACS</source>
        <translation>
            <numerusform>%n image downloaded from the PACS</numerusform>
            <numerusform>%n images downloaded from the PACS</numerusform>
        </translation>
    </message>
    <message>
        <source>Esses exames já estão na fila de download do RIS.</source>
        <translation>These exams are already in the RIS download queue.</translation>
    </message>
    <message>
        <source>Baixando exames do RIS para a lista: %1 de %2...</source>
        <translation>Downloading RIS exams into the list: %1 of %2...</translation>
    </message>
    <message>
        <source>Exames do RIS na lista: %1 de %2. %3 não baixaram; tente de novo pelo RIS.</source>
        <translation>RIS exams in the list: %1 of %2. %3 did not download; try again from the RIS.</translation>
    </message>
    <message>
        <source>Exames do RIS na lista: %1 de %2.</source>
        <translation>RIS exams in the list: %1 of %2.</translation>
    </message>
    <message>
        <source>Não foi possível conferir no PACS da clínica</source>
        <translation>Could not check against the clinic&apos;s PACS</translation>
    </message>
    <message numerus="yes">
        <source>Importando %n imagem(ns) nova(s) do PACS...</source>
        <translation>
            <numerusform>Importing %n new image from the PACS...</numerusform>
            <numerusform>Importing %n new images from the PACS...</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qd::app::LayoutPicker</name>
    <message>
        <source>Quadros</source>
        <translation>Panes</translation>
    </message>
    <message>
        <source>Assimétricos</source>
        <translation>Asymmetric</translation>
    </message>
    <message>
        <source>Protocolos de exibição...</source>
        <translation>Display protocols...</translation>
    </message>
</context>
<context>
    <name>qd::app::LoginDialog</name>
    <message>
        <source>Entre para usar o %1</source>
        <translation>Sign in to use %1</translation>
    </message>
    <message>
        <source>Use a conta do Google cadastrada pela Brennic. O navegador abre para você entrar e depois é só voltar para cá.</source>
        <translation>Use the Google account registered by Brennic. The browser opens for you to sign in; then just come back here.</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Entrar com o Google</source>
        <translation>Sign in with Google</translation>
    </message>
    <message>
        <source>Versão %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Esperando o navegador…</source>
        <translation>Waiting for the browser…</translation>
    </message>
    <message>
        <source>Termine o login no navegador. Se ele não abriu, clique de novo.</source>
        <translation>Finish signing in in the browser. If it did not open, click again.</translation>
    </message>
</context>
<context>
    <name>qd::app::MainWindow</name>
    <message>
        <source>Faltou memória para concluir a última ação, que foi interrompida. Feche outras séries ou programas e tente de novo.</source>
        <translation>Out of memory: the last action was stopped before it finished. Close other series or programs and try again.</translation>
    </message>
    <message>
        <source>A última ação falhou e foi interrompida. O exame continua aberto; o erro ficou registrado para a equipe.</source>
        <translation>The last action failed and was stopped. The exam is still open; the error was recorded for the team.</translation>
    </message>
    <message>
        <source>monitor %1</source>
        <translation>monitor %1</translation>
    </message>
    <message>
        <source>Não foi possível preparar a pasta de trabalho do arquivo compactado.</source>
        <translation>Could not prepare the work folder for the archive.</translation>
    </message>
    <message>
        <source>Preparando o exame...</source>
        <translation>Preparing the exam...</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo compactado: %1.</source>
        <translation>Could not open the archive: %1.</translation>
    </message>
    <message>
        <source>O 3D cinematográfico só mostra TC; esta série fica nos quadros comuns.</source>
        <translation>Cinematic 3D shows CT only; this series stays in the regular panes.</translation>
    </message>
    <message>
        <source>Fusão
/
Subtração</source>
        <translation>Fusion
/
Subtraction</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Abrir exame (.zip, DICOMDIR ou arquivos)...</source>
        <translation>Open exam (.zip, DICOMDIR or files)...</translation>
    </message>
    <message>
        <source>Abrir pasta...</source>
        <translation>Open folder...</translation>
    </message>
    <message>
        <source>Importar pasta ou CD para o banco...</source>
        <translation>Import folder or CD into the database...</translation>
    </message>
    <message>
        <source>Laudos do portal do paciente</source>
        <translation>Patient portal reports</translation>
    </message>
    <message>
        <source>Disponível quando o exame é aberto pelo RIS ou portal com os laudos do paciente</source>
        <translation>Available when the exam is opened from the RIS or a portal with the patient&apos;s reports</translation>
    </message>
    <message>
        <source>Importar .zip ou .rar para o banco...</source>
        <translation>Import .zip or .rar into the database...</translation>
    </message>
    <message>
        <source>Importar arquivo compactado</source>
        <translation>Import archive</translation>
    </message>
    <message>
        <source>Enviar imagem para o laudo (RIS)</source>
        <translation>Send image to the report (RIS)</translation>
    </message>
    <message>
        <source>Excluir estudo selecionado do banco...</source>
        <translation>Delete selected study from the database...</translation>
    </message>
    <message>
        <source>Atualizar exame do RIS/PACS</source>
        <translation>Update exam from RIS/PACS</translation>
    </message>
    <message>
        <source>Buscar no PACS...</source>
        <translation>Search PACS...</translation>
    </message>
    <message>
        <source>Worklist (exames agendados)...</source>
        <translation>Worklist (scheduled exams)...</translation>
    </message>
    <message>
        <source>Enviar estudo selecionado para PACS...</source>
        <translation>Send selected study to PACS...</translation>
    </message>
    <message>
        <source>Enviar ao PACS</source>
        <translation>Send to PACS</translation>
    </message>
    <message>
        <source>Imagem ativa</source>
        <translation>Active image</translation>
    </message>
    <message>
        <source>Segunda opinião</source>
        <translation>Second opinion</translation>
    </message>
    <message>
        <source>Pedir segunda opinião...</source>
        <translation>Request second opinion...</translation>
    </message>
    <message>
        <source>Configurar rede DICOM...</source>
        <translation>Configure DICOM network...</translation>
    </message>
    <message>
        <source>Rotinas de encaminhamento DICOM...</source>
        <translation>DICOM routing rules...</translation>
    </message>
    <message>
        <source>Envios pendentes ao PACS...</source>
        <translation>Pending transfers to PACS...</translation>
    </message>
    <message>
        <source>Laudo do estudo aberto...</source>
        <translation>Report of the open study...</translation>
    </message>
    <message>
        <source>Abrir o laudo do exame aberto</source>
        <translation>Open the report of the open exam</translation>
    </message>
    <message>
        <source>Modelos de laudo (frases e máscaras)...</source>
        <translation>Report templates (phrases and masks)...</translation>
    </message>
    <message>
        <source>Rascunho do Sovra no laudo</source>
        <translation>Sovra draft in the report</translation>
    </message>
    <message>
        <source>Revisar rascunho</source>
        <translation>Review draft</translation>
    </message>
    <message>
        <source>Histórico do laudo...</source>
        <translation>Report history...</translation>
    </message>
    <message>
        <source>Salvar sessão de reconstrução...</source>
        <translation>Save reconstruction session...</translation>
    </message>
    <message>
        <source>Achado crítico</source>
        <translation>Critical finding</translation>
    </message>
    <message>
        <source>Registrar achado crítico...</source>
        <translation>Record critical finding...</translation>
    </message>
    <message>
        <source>Filme: imprimir ou salvar PDF...</source>
        <translation>Film: print or save PDF...</translation>
    </message>
    <message>
        <source>Anonimizar estudo selecionado...</source>
        <translation>Anonymize selected study...</translation>
    </message>
    <message>
        <source>Ensino</source>
        <translation>Teaching</translation>
    </message>
    <message>
        <source>Salvar como caso de ensino...</source>
        <translation>Save as teaching case...</translation>
    </message>
    <message>
        <source>Pesquisar casos nos laudos...</source>
        <translation>Search cases in the reports...</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Imagem atual (PNG ou JPEG)...</source>
        <translation>Current image (PNG or JPEG)...</translation>
    </message>
    <message>
        <source>Série como imagens...</source>
        <translation>Series as images...</translation>
    </message>
    <message>
        <source>Imagens-chave da série...</source>
        <translation>Key images of the series...</translation>
    </message>
    <message>
        <source>Série como filme (MP4 ou AVI)...</source>
        <translation>Series as movie (MP4 or AVI)...</translation>
    </message>
    <message>
        <source>Vídeo da lesão...</source>
        <translation>Lesion video...</translation>
    </message>
    <message>
        <source>Estudo para CD ou pendrive (DICOMDIR)...</source>
        <translation>Study to CD or USB drive (DICOMDIR)...</translation>
    </message>
    <message>
        <source>Modelo dos laudos em PDF (logo e dados da clínica)...</source>
        <translation>PDF report template (logo and clinic details)...</translation>
    </message>
    <message>
        <source>Preferências...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Abrir exame</source>
        <translation>Open exam</translation>
    </message>
    <message>
        <source>Abrir pasta com DICOM</source>
        <translation>Open folder with DICOM</translation>
    </message>
    <message>
        <source>Importar pasta ou CD com DICOM</source>
        <translation>Import folder or CD with DICOM</translation>
    </message>
    <message>
        <source>Banco de estudos</source>
        <translation>Study database</translation>
    </message>
    <message>
        <source>Rede DICOM (PACS)</source>
        <translation>DICOM network (PACS)</translation>
    </message>
    <message>
        <source>Séries do protocolo: escolher quais séries abrem sozinhas nos quadros</source>
        <translation>Protocol series: choose which series open by themselves in the panes</translation>
    </message>
    <message>
        <source>Exame anterior</source>
        <translation>Prior exam</translation>
    </message>
    <message>
        <source>Próximo exame</source>
        <translation>Next exam</translation>
    </message>
    <message>
        <source>Este é o primeiro exame da lista.</source>
        <translation>This is the first exam in the list.</translation>
    </message>
    <message>
        <source>Este é o último exame da lista.</source>
        <translation>This is the last exam in the list.</translation>
    </message>
    <message>
        <source>Recolher o painel</source>
        <translation>Collapse the panel</translation>
    </message>
    <message>
        <source>Ordenar</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Lista</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Miniaturas</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>Abrir o painel de séries</source>
        <translation>Open the series panel</translation>
    </message>
    <message>
        <source>Séries</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Selecione um exame na lista.</source>
        <translation>Select an exam in the list.</translation>
    </message>
    <message>
        <source>Buscar PACS</source>
        <translation>Search PACS</translation>
    </message>
    <message>
        <source>Consultar e baixar exames do PACS</source>
        <translation>Query and download exams from the PACS</translation>
    </message>
    <message>
        <source>Recentes</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Exames abertos recentemente</source>
        <translation>Recently opened exams</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>Importar exames para o banco (pasta, CD, .zip)</source>
        <translation>Import exams into the database (folder, CD, .zip)</translation>
    </message>
    <message>
        <source>Gravar CD/DVD</source>
        <translation>Burn CD/DVD</translation>
    </message>
    <message>
        <source>Gravar o exame selecionado em CD ou DVD</source>
        <translation>Burn the selected exam to CD or DVD</translation>
    </message>
    <message>
        <source>DICOM Print</source>
        <translation>DICOM Print</translation>
    </message>
    <message>
        <source>Imprimir filme ou salvar PDF do exame selecionado</source>
        <translation>Print film or save PDF of the selected exam</translation>
    </message>
    <message>
        <source>Anonimizar</source>
        <translation>Anonymize</translation>
    </message>
    <message>
        <source>Anonimizar o exame selecionado</source>
        <translation>Anonymize the selected exam</translation>
    </message>
    <message>
        <source>Enviar DICOM</source>
        <translation>Send DICOM</translation>
    </message>
    <message>
        <source>Enviar o exame selecionado para um PACS</source>
        <translation>Send the selected exam to a PACS</translation>
    </message>
    <message>
        <source>Atualizar</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Recarregar a lista (e buscar séries novas do exame selecionado no PACS)</source>
        <translation>Reload the list (and fetch new series of the selected exam from the PACS)</translation>
    </message>
    <message>
        <source>Configurações</source>
        <translation>Settings</translation>
    </message>
    <message numerus="yes">
        <source>%n série(s) nova(s) baixada(s) do PACS.</source>
        <translation>
            <numerusform>%n new series downloaded from the PACS.</numerusform>
            <numerusform>%n new series downloaded from the PACS.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Estudo atualizado do PACS: %n série(s) nova(s).</source>
        <translation>
            <numerusform>Study updated from PACS: %n new series.</numerusform>
            <numerusform>Study updated from PACS: %n new series.</numerusform>
        </translation>
    </message>
    <message>
        <source>Estudo atualizado do PACS: nenhuma série nova.</source>
        <translation>Study updated from PACS: no new series.</translation>
    </message>
    <message>
        <source>Estudo atualizado do PACS: nenhuma imagem recebida.</source>
        <translation>Study updated from PACS: no images received.</translation>
    </message>
    <message>
        <source>Quadro sem imagem.</source>
        <translation>Pane without an image.</translation>
    </message>
    <message>
        <source>Carga da série cancelada.</source>
        <translation>Series loading canceled.</translation>
    </message>
    <message>
        <source>A série não pôde ser carregada.</source>
        <translation>The series could not be loaded.</translation>
    </message>
    <message>
        <source>O quadro mudou durante a carga.</source>
        <translation>The pane changed during loading.</translation>
    </message>
    <message>
        <source>Carregando a série da subtração...</source>
        <translation>Loading the subtraction series...</translation>
    </message>
    <message>
        <source>Não deu para subtrair essas séries.</source>
        <translation>These series could not be subtracted.</translation>
    </message>
    <message>
        <source>Subtração pronta, em camada sobre a série original: %1. Janela › &quot;Janelar a camada da frente&quot; (Alt+W) escolhe qual das duas o arraste janela.</source>
        <translation>Subtraction ready, as a layer over the original series: %1. Window › &quot;Window the front layer&quot; (Alt+W) chooses which of the two the drag windows.</translation>
    </message>
    <message>
        <source>Abra primeiro uma série neste quadro; depois arraste a outra para as camadas.</source>
        <translation>First open a series in this pane; then drag the other one onto the layers.</translation>
    </message>
    <message>
        <source>Adicionar como camada</source>
        <translation>Add as layer</translation>
    </message>
    <message>
        <source>Fusão</source>
        <translation>Fusion</translation>
    </message>
    <message>
        <source>Sobrepor como camada colorida</source>
        <translation>Overlay as a color layer</translation>
    </message>
    <message>
        <source>Subtração</source>
        <translation>Subtraction</translation>
    </message>
    <message>
        <source>Comparar removendo a imagem base</source>
        <translation>Compare by removing the base image</translation>
    </message>
    <message>
        <source>Carregando %1 imagens...</source>
        <translation>Loading %1 images...</translation>
    </message>
    <message>
        <source>%1 indisponível nesta série: %2 blocos com inclinações diferentes (o volume sairia distorcido). Abra a série num layout de quadros para rolar.</source>
        <translation>%1 is not available for this series: %2 blocks with different tilts (the volume would be distorted). Open the series in a pane layout to scroll.</translation>
    </message>
    <message>
        <source>Outra série aberta: a estação foi fechada.</source>
        <translation>Another series opened: the station was closed.</translation>
    </message>
    <message>
        <source>O estudo não tem séries no banco.</source>
        <translation>The study has no series in the database.</translation>
    </message>
    <message>
        <source>O banco de estudos não pôde ser aberto.</source>
        <translation>The study database could not be opened.</translation>
    </message>
    <message>
        <source>Abertura interrompida: clique numa série da coluna para abrir.</source>
        <translation>Opening stopped: click a series in the column to open it.</translation>
    </message>
    <message>
        <source>Abrindo o exame...</source>
        <translation>Opening the exam...</translation>
    </message>
    <message>
        <source>Selecione um estudo no banco para enviar.</source>
        <translation>Select a study in the database to send.</translation>
    </message>
    <message>
        <source>Abra o exame pelo botão do RIS para enviar imagens ao laudo dele.</source>
        <translation>Open the exam with the RIS button to send images to its report.</translation>
    </message>
    <message>
        <source>Esta imagem não é do paciente do exame %1, aberto pelo RIS: ela não vai para o laudo dele.</source>
        <translation>This image is not of the patient of exam %1, opened from the RIS: it does not go to that exam&apos;s report.</translation>
    </message>
    <message>
        <source>Enviar para o laudo</source>
        <translation>Send to the report</translation>
    </message>
    <message>
        <source>Imagem do exame anterior (%1) vai para o laudo do exame %2. Enviar?</source>
        <translation>Image of the prior exam (%1) goes to the report of exam %2. Send?</translation>
    </message>
    <message>
        <source>Ela leva &quot;Exame anterior&quot; e a data gravados na imagem.</source>
        <translation>It carries &quot;Prior exam&quot; and the date written on the image.</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>O RIS está no exame %1, mas esta imagem vai para o laudo do exame %2.</source>
        <translation>The RIS is on exam %1, but this image goes to the report of exam %2.</translation>
    </message>
    <message>
        <source>Confira se é o paciente certo antes de enviar.</source>
        <translation>Check that it is the right patient before sending.</translation>
    </message>
    <message>
        <source>Enviar para o exame %1</source>
        <translation>Send to exam %1</translation>
    </message>
    <message>
        <source>Enviando a imagem para o laudo...</source>
        <translation>Sending the image to the report...</translation>
    </message>
    <message>
        <source>Imagem enviada para o RIS.</source>
        <translation>Image sent to the RIS.</translation>
    </message>
    <message>
        <source>Exame aberto: clique para recolher ou mostrar as séries</source>
        <translation>Open exam: click to collapse or show the series</translation>
    </message>
    <message>
        <source>Clique para comparar lado a lado com o exame atual (Ctrl+Shift+C compara com o mais recente)</source>
        <translation>Click to compare side by side with the current exam (Ctrl+Shift+C compares with the most recent)</translation>
    </message>
    <message>
        <source>Exame anterior · %1</source>
        <translation>Prior exam · %1</translation>
    </message>
    <message>
        <source>Saia do MPR/3D (Alt+1) para abrir séries em outros quadros.</source>
        <translation>Leave MPR/3D (Alt+1) to open series in other panes.</translation>
    </message>
    <message>
        <source>Não há quadro livre: o layout já está no máximo (3×4).</source>
        <translation>No free pane: the layout is already at its largest (3×4).</translation>
    </message>
    <message>
        <source>Abra primeiro uma série do exame atual.</source>
        <translation>First open a series of the current exam.</translation>
    </message>
    <message>
        <source>O exame anterior não tem séries no banco.</source>
        <translation>The prior exam has no series in the database.</translation>
    </message>
    <message>
        <source>Comparando com o exame de %1: a rolagem de um lado move o outro.</source>
        <translation>Comparing with the exam of %1: scrolling one side moves the other.</translation>
    </message>
    <message>
        <source>Esta função ainda não está disponível nesta versão do Orvane Pro.</source>
        <translation>This function is not available yet in this version of Orvane Pro.</translation>
    </message>
    <message>
        <source>Na fila: %1 Começa quando terminar: %2</source>
        <translation>Queued: %1 Starts when this finishes: %2</translation>
    </message>
    <message>
        <source>Para a tarefa em andamento</source>
        <translation>Stops the running task</translation>
    </message>
    <message>
        <source>Rolar fatias (arrastar)</source>
        <translation>Scroll slices (drag)</translation>
    </message>
    <message>
        <source>Janela/Nível</source>
        <translation>Window/Level</translation>
    </message>
    <message>
        <source>Mover</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Distância</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Ângulo</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>ROI retângulo</source>
        <translation>Rectangle ROI</translation>
    </message>
    <message>
        <source>ROI elipse</source>
        <translation>Ellipse ROI</translation>
    </message>
    <message>
        <source>Cruz (MPR)</source>
        <translation>Crosshair (MPR)</translation>
    </message>
    <message>
        <source>Girar (oblíquo)</source>
        <translation>Rotate (oblique)</translation>
    </message>
    <message>
        <source>Giro 3D: arraste para inclinar o corte (do axial para o sagital ou o coronal)</source>
        <translation>3D tilt: drag to tilt the plane (from axial towards sagittal or coronal)</translation>
    </message>
    <message>
        <source>Curva (MPR curvo)</source>
        <translation>Curve (curved MPR)</translation>
    </message>
    <message>
        <source>Centro do vaso (CPR vascular: clique nos planos do MPR, Enter conclui)</source>
        <translation>Vessel centerline (vascular CPR: click on the MPR planes, Enter finishes)</translation>
    </message>
    <message>
        <source>ROI polígono (duplo clique ou Enter fecha)</source>
        <translation>Polygon ROI (double-click or Enter closes)</translation>
    </message>
    <message>
        <source>ROI à mão livre</source>
        <translation>Freehand ROI</translation>
    </message>
    <message>
        <source>Seta</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>Texto na imagem</source>
        <translation>Text on image</translation>
    </message>
    <message>
        <source>Região 3D (volume em cm³)</source>
        <translation>3D region (volume in cm³)</translation>
    </message>
    <message>
        <source>Nódulo pulmonar com 1 clique (eixos, volume, tipo e Lung-RADS)</source>
        <translation>One-click lung nodule (axes, volume, type and Lung-RADS)</translation>
    </message>
    <message>
        <source>Girar a imagem (arrastar)</source>
        <translation>Rotate the image (drag)</translation>
    </message>
    <message>
        <source>TA-GT (perpendiculares B e C sobre a base A)</source>
        <translation>TT-TG (perpendiculars B and C on baseline A)</translation>
    </message>
    <message>
        <source>Círculo (centro e borda, com diâmetro)</source>
        <translation>Circle (center and edge, with diameter)</translation>
    </message>
    <message>
        <source>Elipse com ângulo (arraste as pontas dos braços pela borda)</source>
        <translation>Ellipse with angle (drag the arm tips along the edge)</translation>
    </message>
    <message>
        <source>Rotulagem da coluna (arraste do primeiro ao último nível)</source>
        <translation>Spine labeling (drag from the first to the last level)</translation>
    </message>
    <message>
        <source>Ângulo de Cobb (arraste uma linha, depois a outra)</source>
        <translation>Cobb angle (drag one line, then the other)</translation>
    </message>
    <message>
        <source>Bidirecional (eixo longo e eixo curto perpendicular)</source>
        <translation>Bidirectional (long axis and perpendicular short axis)</translation>
    </message>
    <message>
        <source>Comprimento livre (desenhe a linha ou curva)</source>
        <translation>Free length (draw the line or curve)</translation>
    </message>
    <message>
        <source>Medir (medida inteligente)</source>
        <translation>Measure (smart measurement)</translation>
    </message>
    <message>
        <source>&amp;Ferramentas</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Medida inteligente</source>
        <translation>Smart measurement</translation>
    </message>
    <message>
        <source>Zura CT/RM</source>
        <translation>Zura CT/MR</translation>
    </message>
    <message>
        <source>Ligar Zura</source>
        <translation>Turn Zura on</translation>
    </message>
    <message>
        <source>Apagar medida selecionada (ou a última da imagem)</source>
        <translation>Delete selected measurement (or the last one on the image)</translation>
    </message>
    <message>
        <source>Criar nova série...</source>
        <translation>Create new series...</translation>
    </message>
    <message>
        <source>Tolerância da região 3D...</source>
        <translation>3D region tolerance...</translation>
    </message>
    <message>
        <source>Limpar região 3D</source>
        <translation>Clear 3D region</translation>
    </message>
    <message>
        <source>Corrigir a região 3D (pincel e borracha)</source>
        <translation>Correct the 3D region (brush and eraser)</translation>
    </message>
    <message>
        <source>Imagens-chave</source>
        <translation>Key images</translation>
    </message>
    <message>
        <source>Marcar imagem-chave</source>
        <translation>Mark key image</translation>
    </message>
    <message>
        <source>Apagar todas as medidas</source>
        <translation>Delete all measurements</translation>
    </message>
    <message>
        <source>Abdome</source>
        <translation>Abdomen</translation>
    </message>
    <message>
        <source>Neuro e PET</source>
        <translation>Neuro and PET</translation>
    </message>
    <message>
        <source>Osteoarticular</source>
        <translation>Musculoskeletal</translation>
    </message>
    <message>
        <source>Oncologia e radioterapia</source>
        <translation>Oncology and radiotherapy</translation>
    </message>
    <message>
        <source>Imagem e reconstrução</source>
        <translation>Imaging and reconstruction</translation>
    </message>
    <message>
        <source>Estações desta área</source>
        <translation>Stations of this area</translation>
    </message>
    <message>
        <source>Coluna</source>
        <translation>Spine</translation>
    </message>
    <message>
        <source>Opções da rotulagem da coluna...</source>
        <translation>Spine labeling options...</translation>
    </message>
    <message>
        <source>Referências pediátricas de órgãos...</source>
        <translation>Pediatric organ references...</translation>
    </message>
    <message>
        <source>Buscar qualquer função...</source>
        <translation>Find any function...</translation>
    </message>
    <message>
        <source>&amp;Janela</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>&amp;Projeção</source>
        <translation>&amp;Projection</translation>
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
        <translation>F&amp;usion</translation>
    </message>
    <message>
        <source>Protocolos de exibição</source>
        <translation>Display protocols</translation>
    </message>
    <message>
        <source>Em breve nesta versão</source>
        <translation>Coming soon in this version</translation>
    </message>
    <message>
        <source>Aju&amp;da</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>de Medir (Preferências › Atalhos)</source>
        <translation>of Measure (Preferences › Shortcuts)</translation>
    </message>
    <message>
        <source>Medida inteligente ligada: atalho %1; %2 desfaz a última medida.</source>
        <translation>Smart measurement on: shortcut %1; %2 undoes the last measurement.</translation>
    </message>
    <message>
        <source>Medida inteligente desligada.</source>
        <translation>Smart measurement off.</translation>
    </message>
    <message>
        <source>&amp;Exibir</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Restaurar quadro</source>
        <translation>Reset pane</translation>
    </message>
    <message>
        <source>Inverter cores</source>
        <translation>Invert colors</translation>
    </message>
    <message>
        <source>Espelhar na horizontal</source>
        <translation>Flip horizontally</translation>
    </message>
    <message>
        <source>Espelhar na vertical</source>
        <translation>Flip vertically</translation>
    </message>
    <message>
        <source>Girar 90° à esquerda</source>
        <translation>Rotate 90° left</translation>
    </message>
    <message>
        <source>Girar 90° à direita</source>
        <translation>Rotate 90° right</translation>
    </message>
    <message>
        <source>Axial</source>
        <translation>Axial</translation>
    </message>
    <message>
        <source>Sagital</source>
        <translation>Sagittal</translation>
    </message>
    <message>
        <source>Coronal</source>
        <translation>Coronal</translation>
    </message>
    <message>
        <source>Orientação: %1</source>
        <translation>Orientation: %1</translation>
    </message>
    <message>
        <source>Série anterior</source>
        <translation>Previous series</translation>
    </message>
    <message>
        <source>Próxima série</source>
        <translation>Next series</translation>
    </message>
    <message>
        <source>Buscar série na coluna</source>
        <translation>Find series in the column</translation>
    </message>
    <message>
        <source>Copiar imagem</source>
        <translation>Copy image</translation>
    </message>
    <message>
        <source>Mostrar informações na imagem</source>
        <translation>Show information on the image</translation>
    </message>
    <message>
        <source>Lista de estudos</source>
        <translation>Study list</translation>
    </message>
    <message>
        <source>Exames com achado crítico primeiro</source>
        <translation>Exams with a critical finding first</translation>
    </message>
    <message>
        <source>Exames por prioridade e prazo primeiro</source>
        <translation>Exams by priority and deadline first</translation>
    </message>
    <message>
        <source>Só exames atrasados e vencendo</source>
        <translation>Only overdue and due-soon exams</translation>
    </message>
    <message>
        <source>Ir para a lista de exames</source>
        <translation>Go to the exam list</translation>
    </message>
    <message>
        <source>Próximo exame da lista</source>
        <translation>Next exam in the list</translation>
    </message>
    <message>
        <source>Exame anterior da lista</source>
        <translation>Previous exam in the list</translation>
    </message>
    <message>
        <source>Layout %1 × %2</source>
        <translation>Layout %1 × %2</translation>
    </message>
    <message>
        <source>Layout 1 grande + 2 à direita</source>
        <translation>Layout 1 large + 2 on the right</translation>
    </message>
    <message>
        <source>Layout 2 à esquerda + 1 grande</source>
        <translation>Layout 2 on the left + 1 large</translation>
    </message>
    <message>
        <source>Layout 1 grande em cima + 3 embaixo</source>
        <translation>Layout 1 large on top + 3 below</translation>
    </message>
    <message>
        <source>Layout 1 grande + 3 à direita</source>
        <translation>Layout 1 large + 3 on the right</translation>
    </message>
    <message>
        <source>Layout 1 grande em cima + 2 embaixo</source>
        <translation>Layout 1 large on top + 2 below</translation>
    </message>
    <message>
        <source>Layout 2 em cima + 1 grande embaixo</source>
        <translation>Layout 2 on top + 1 large below</translation>
    </message>
    <message>
        <source>Layout 2×2 com a coluna da esquerda larga</source>
        <translation>Layout 2×2 with a wide left column</translation>
    </message>
    <message>
        <source>Layout 2×2 com a coluna da direita larga</source>
        <translation>Layout 2×2 with a wide right column</translation>
    </message>
    <message>
        <source>MPR: axial, coronal e sagital</source>
        <translation>MPR: axial, coronal and sagittal</translation>
    </message>
    <message>
        <source>MPR + 3D</source>
        <translation>MPR + 3D</translation>
    </message>
    <message>
        <source>3D (volume rendering)</source>
        <translation>3D (volume rendering)</translation>
    </message>
    <message>
        <source>3D cinematográfico (TC)</source>
        <translation>Cinematic 3D (CT)</translation>
    </message>
    <message>
        <source>Voltar aos planos ortogonais (desfaz o oblíquo)</source>
        <translation>Back to orthogonal planes (undoes the oblique)</translation>
    </message>
    <message>
        <source>Sincronizar fatias do mesmo estudo</source>
        <translation>Synchronize slices of the same study</translation>
    </message>
    <message>
        <source>Linhas de referência</source>
        <translation>Reference lines</translation>
    </message>
    <message>
        <source>Sincronizar janela/nível entre os quadros</source>
        <translation>Synchronize window/level between panes</translation>
    </message>
    <message>
        <source>Propagar ajustes entre séries</source>
        <translation>Propagate adjustments between series</translation>
    </message>
    <message>
        <source>Comparar com o exame anterior</source>
        <translation>Compare with the prior exam</translation>
    </message>
    <message>
        <source>Medir no anterior (medida do exame atual)</source>
        <translation>Measure on the prior (measurement of the current exam)</translation>
    </message>
    <message>
        <source>Modo anônimo (anonimização dos dados dos pacientes)</source>
        <translation>Anonymous mode (patient data anonymization)</translation>
    </message>
    <message>
        <source>Modo anônimo: nome fictício no lugar do paciente e clínica genérica, em todos os exames abertos até desligar. Os dados do exame não mudam.</source>
        <translation>Anonymous mode: a fictitious name in place of the patient&apos;s and a generic clinic, in every open exam until it is switched off. The exam data do not change.</translation>
    </message>
    <message>
        <source>Modo anônimo ligado: paciente e clínica fictícios em todos os exames.</source>
        <translation>Anonymous mode on: fictitious patient and clinic in every exam.</translation>
    </message>
    <message>
        <source>Mostrar overlay DICOM (60xx)</source>
        <translation>Show DICOM overlay (60xx)</translation>
    </message>
    <message>
        <source>Abrir janela em outro monitor</source>
        <translation>Open a window on another monitor</translation>
    </message>
    <message>
        <source>Enviar série selecionada para a outra tela</source>
        <translation>Send selected series to the other screen</translation>
    </message>
    <message>
        <source>Enviar estudo para a outra tela</source>
        <translation>Send study to the other screen</translation>
    </message>
    <message>
        <source>Enviar série para o monitor</source>
        <translation>Send series to monitor</translation>
    </message>
    <message>
        <source>Nenhum outro monitor</source>
        <translation>No other monitor</translation>
    </message>
    <message>
        <source>Lista local numa janela própria (para outra tela)</source>
        <translation>Local list in its own window (for another screen)</translation>
    </message>
    <message>
        <source>Tags DICOM da imagem...</source>
        <translation>DICOM tags of the image...</translation>
    </message>
    <message>
        <source>A orientação precisa de uma série com várias imagens (fora do MPR).</source>
        <translation>The orientation needs a series with several images (outside MPR).</translation>
    </message>
    <message>
        <source>%1 indisponível nesta série: %2 blocos com inclinações diferentes (o volume sairia distorcido).</source>
        <translation>%1 is not available for this series: %2 blocks with different tilts (the volume would be distorted).</translation>
    </message>
    <message>
        <source>Reconstrução</source>
        <translation>Reconstruction</translation>
    </message>
    <message>
        <source>Faltou memória para carregar a série. Feche outras séries ou programas e tente de novo.</source>
        <translation>Out of memory while loading the series. Close other series or programs and try again.</translation>
    </message>
    <message>
        <source>Adicionando o exame à lista de estudos...</source>
        <translation>Adding the exam to the study list...</translation>
    </message>
    <message>
        <source>Abrindo no layout %1×%2 (%3)</source>
        <translation>Opening in the %1×%2 layout (%3)</translation>
    </message>
    <message>
        <source>Abrindo na estação %1 (%2)</source>
        <translation>Opening in the %1 station (%2)</translation>
    </message>
    <message>
        <source>%1: &lt;a href=&quot;estacao-pronta&quot;&gt;abrir na estação %2&lt;/a&gt; (%3)</source>
        <translation>%1: &lt;a href=&quot;estacao-pronta&quot;&gt;open in the %2 station&lt;/a&gt; (%3)</translation>
    </message>
    <message>
        <source>Série %1</source>
        <translation>Series %1</translation>
    </message>
    <message>
        <source>1 imagem</source>
        <translation>1 image</translation>
    </message>
    <message>
        <source>%1 imagens</source>
        <translation>%1 images</translation>
    </message>
    <message>
        <source> · 4D %1 fases</source>
        <translation> · 4D %1 phases</translation>
    </message>
    <message>
        <source>Rotulagem da coluna</source>
        <translation>Spine labeling</translation>
    </message>
    <message>
        <source>Cervical (C2–C7)</source>
        <translation>Cervical (C2–C7)</translation>
    </message>
    <message>
        <source>Torácica (T1–T12)</source>
        <translation>Thoracic (T1–T12)</translation>
    </message>
    <message>
        <source>Lombar (L1–L5 e S1)</source>
        <translation>Lumbar (L1–L5 and S1)</translation>
    </message>
    <message>
        <source>Região:</source>
        <translation>Region:</translation>
    </message>
    <message>
        <source>Automático: arraste do primeiro ao último nível</source>
        <translation>Automatic: drag from the first to the last level</translation>
    </message>
    <message>
        <source>Manual: um clique em cada nível, na ordem</source>
        <translation>Manual: one click on each level, in order</translation>
    </message>
    <message>
        <source>Posicionamento:</source>
        <translation>Placement:</translation>
    </message>
    <message>
        <source>Faça no sagital ou coronal; nos cortes axiais o nível aparece no canto da imagem. Depois, arraste cada ponto para ajustar.</source>
        <translation>Do it on the sagittal or coronal; on axial slices the level appears in the corner of the image. Then drag each point to adjust it.</translation>
    </message>
    <message>
        <source>Marcar os níveis sozinho ao abrir o sagital de um exame de coluna</source>
        <translation>Mark the levels automatically when the sagittal of a spine exam opens</translation>
    </message>
    <message>
        <source>Tema claro</source>
        <translation>Light theme</translation>
    </message>
    <message>
        <source>Barras, painéis, lista de exames, Preferências e laudo em fundo claro. Os quadros das imagens, as miniaturas e os textos sobre a imagem ficam como estão, no preto. Troca na hora; o escuro é o padrão. Também em Preferências › Telas e Janelas.</source>
        <translation>Bars, panels, exam list, Preferences and report on a light background. The image panes, the thumbnails and the texts on the image stay as they are, on black. Switches at once; dark is the default. Also in Preferences › Screens and Windows.</translation>
    </message>
    <message>
        <source>Procurar atualizações...</source>
        <translation>Check for updates...</translation>
    </message>
    <message>
        <source>Atalhos de teclado e mouse</source>
        <translation>Keyboard and mouse shortcuts</translation>
    </message>
    <message>
        <source>Termo de uso do Sovra</source>
        <translation>Sovra terms of use</translation>
    </message>
    <message>
        <source>Sobre o %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>Sincronização ligada (rolagem e zoom)</source>
        <translation>Synchronization on (scrolling and zoom)</translation>
    </message>
    <message>
        <source>Sincronização desligada (rolagem e zoom)</source>
        <translation>Synchronization off (scrolling and zoom)</translation>
    </message>
    <message>
        <source>Exames compactados (%1)</source>
        <translation>Compressed exams (%1)</translation>
    </message>
    <message>
        <source>Exames (%1 *.dcm DICOMDIR);;Todos os arquivos (*)</source>
        <translation>Exams (%1 *.dcm DICOMDIR);;All files (*)</translation>
    </message>
    <message>
        <source>Outro exame aberto junto: clique para recolher ou mostrar as séries</source>
        <translation>Another exam opened together: click to collapse or show its series</translation>
    </message>
    <message>
        <source>Outro paciente</source>
        <translation>Another patient</translation>
    </message>
    <message>
        <source>Outro paciente: %1</source>
        <translation>Another patient: %1</translation>
    </message>
    <message>
        <source>Coração e vasos</source>
        <translation>Heart and vessels</translation>
    </message>
    <message>
        <source>Coronárias: árvore 3D, vaso esticado, coração 3D e cálcio</source>
        <translation>Coronaries: 3D tree, stretched vessel, 3D heart and calcium</translation>
    </message>
    <message>
        <source>Análises automáticas</source>
        <translation>Automatic analyses</translation>
    </message>
    <message>
        <source>Colonografia por TC (colonoscopia virtual)</source>
        <translation>CT colonography (virtual colonoscopy)</translation>
    </message>
    <message>
        <source>LungZ — estação pulmonar (nódulos, enfisema e vias aéreas)</source>
        <translation>LungZ — lung station (nodules, emphysema and airways)</translation>
    </message>
    <message>
        <source>RADS</source>
        <translation>RADS</translation>
    </message>
    <message>
        <source>Laudo PI-RADS (próstata)...</source>
        <translation>PI-RADS report (prostate)...</translation>
    </message>
    <message>
        <source>Análise vascular (angio-TC: artérias sem osso, vaso esticado)</source>
        <translation>Vascular analysis (CT angiography: bone-free arteries, stretched vessel)</translation>
    </message>
    <message>
        <source>Nenhum servidor PACS cadastrado: use Arquivo › Configurar rede DICOM...</source>
        <translation>No PACS server registered: use File › Configure DICOM network...</translation>
    </message>
    <message>
        <source>Este estudo não tem imagens no banco para enviar.</source>
        <translation>This study has no images in the database to send.</translation>
    </message>
    <message numerus="yes">
        <source>o exame inteiro (%n imagem(ns))</source>
        <translation>
            <numerusform>the whole exam (%n image)</numerusform>
            <numerusform>the whole exam (%n images)</numerusform>
        </translation>
    </message>
    <message>
        <source>O 3D precisa de uma série com várias imagens no viewport ativo.</source>
        <translation>3D needs a series with several images in the active viewport.</translation>
    </message>
    <message>
        <source>Abre o próximo exame da lista de exames, na ordem e com o filtro de agora. Pula os já laudados e os que o RIS diz estar com outro médico. Com a pré-carga ligada, o seguinte vai sendo preparado enquanto você lê. Nada abre sozinho.</source>
        <translation>Opens the next exam of the exam list, in the current order and filter. Skips exams already reported and those the RIS says are with another physician. With prefetch on, the next one is prepared while you read. Nothing opens by itself.</translation>
    </message>
    <message>
        <source>fila de leitura</source>
        <translation>reading queue</translation>
    </message>
    <message>
        <source>próximo exame</source>
        <translation>next exam</translation>
    </message>
    <message>
        <source>exame seguinte</source>
        <translation>following exam</translation>
    </message>
    <message>
        <source>próximo paciente</source>
        <translation>next patient</translation>
    </message>
    <message>
        <source>Volta ao exame que você leu antes pela fila, como o Voltar do navegador. Com outro exame na tela (aberto à mão), abre o exame de cima na lista. Nada abre sozinho.</source>
        <translation>Goes back to the exam you read before through the queue, like the browser&apos;s Back. With another exam on screen (opened by hand), opens the exam above it in the list. Nothing opens by itself.</translation>
    </message>
    <message>
        <source>voltar um exame</source>
        <translation>back one exam</translation>
    </message>
    <message>
        <source>exame de antes</source>
        <translation>previous exam</translation>
    </message>
    <message>
        <source>Ainda não está neste computador: clique para baixar e comparar lado a lado</source>
        <translation>Not on this computer yet: click to download and compare side by side</translation>
    </message>
    <message>
        <source>Selecione um estudo no banco para anonimizar.</source>
        <translation>Select a study in the database to anonymize.</translation>
    </message>
    <message>
        <source>O estudo não tem imagens no banco local para anonimizar.</source>
        <translation>The study has no images in the local database to anonymize.</translation>
    </message>
    <message>
        <source>Pasta para o estudo anonimizado</source>
        <translation>Folder for the anonymized study</translation>
    </message>
    <message>
        <source>banco local</source>
        <translation>local database</translation>
    </message>
    <message>
        <source>pasta escolhida</source>
        <translation>chosen folder</translation>
    </message>
    <message>
        <source>Anonimização com falhas: %1</source>
        <translation>Anonymization with failures: %1</translation>
    </message>
    <message>
        <source>%1 imagem(ns) anonimizada(s) em %2</source>
        <translation>%1 image(s) anonymized in %2</translation>
    </message>
    <message>
        <source>%1 imagem(ns) anonimizada(s)</source>
        <translation>%1 image(s) anonymized</translation>
    </message>
    <message>
        <source>Adicionando o estudo anonimizado ao banco...</source>
        <translation>Adding the anonymized study to the database...</translation>
    </message>
    <message>
        <source>Anonimizando %1 imagem(ns)...</source>
        <translation>Anonymizing %1 image(s)...</translation>
    </message>
    <message>
        <source>MPR curvo</source>
        <translation>Curved MPR</translation>
    </message>
    <message>
        <source>Curvo: MPR curvo com cortes A·B·C (clique quantos pontos quiser)</source>
        <translation>Curved: curved MPR with cuts A·B·C (click as many points as you like)</translation>
    </message>
    <message>
        <source>Abra uma série no quadro ativo para ver as tags DICOM.</source>
        <translation>Open a series in the active pane to see its DICOM tags.</translation>
    </message>
    <message>
        <source>Medidas</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>Painel de medidas</source>
        <translation>Measurements panel</translation>
    </message>
    <message>
        <source>Nenhum exame visualizado ainda.</source>
        <translation>No exam viewed yet.</translation>
    </message>
    <message>
        <source>Paciente não informado</source>
        <translation>Patient not given</translation>
    </message>
    <message>
        <source>Estudo sem descrição</source>
        <translation>Study without description</translation>
    </message>
    <message>
        <source>Visto em %1</source>
        <translation>Viewed on %1</translation>
    </message>
    <message>
        <source>Enviar a última medida para o laudo</source>
        <translation>Send the last measurement to the report</translation>
    </message>
    <message>
        <source>Escore de cálcio</source>
        <translation>Calcium score</translation>
    </message>
    <message>
        <source>Disponível para TC: abra a série axial do escore no quadro ativo.</source>
        <translation>Available for CT: open the axial scoring series in the active pane.</translation>
    </message>
    <message>
        <source>Mais recente</source>
        <translation>Most recent</translation>
    </message>
    <message>
        <source>EXAME ANTERIOR</source>
        <translation>PRIOR EXAM</translation>
    </message>
    <message>
        <source>EXAME ANTERIOR  %1</source>
        <translation>PRIOR EXAM  %1</translation>
    </message>
    <message>
        <source>Ferramentas</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>🔍 Buscar</source>
        <translation>🔍 Search</translation>
    </message>
    <message>
        <source>Ache qualquer função escrevendo o nome ou o que quer fazer (ex.: coração, brilho, imprimir, baixar)  (%1)</source>
        <translation>Find any function by typing its name or what you want to do (e.g. heart, brightness, print, download)  (%1)</translation>
    </message>
    <message>
        <source>Layout dos quadros</source>
        <translation>Pane layout</translation>
    </message>
    <message>
        <source>Sincronizar rolagem</source>
        <translation>Sync scrolling</translation>
    </message>
    <message>
        <source>Rolar</source>
        <translation>Scroll</translation>
    </message>
    <message>
        <source>Janela</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Arrastar</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>Localizador</source>
        <translation>Locator</translation>
    </message>
    <message>
        <source>Girar</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Espelhar</source>
        <translation>Flip</translation>
    </message>
    <message>
        <source>Inverter</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Ângulo de Cobb</source>
        <translation>Cobb angle</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Bidirecional</source>
        <translation>Bidirectional</translation>
    </message>
    <message>
        <source>Medir</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Seta direta</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>Anotação</source>
        <translation>Annotation</translation>
    </message>
    <message>
        <source>ROI livre</source>
        <translation>Freehand ROI</translation>
    </message>
    <message>
        <source>Elipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Ellipse Angle ROI</source>
        <translation>Ellipse Angle ROI</translation>
    </message>
    <message>
        <source>Limpar medidas</source>
        <translation>Clear measurements</translation>
    </message>
    <message>
        <source>Ajustar espessura</source>
        <translation>Adjust thickness</translation>
    </message>
    <message>
        <source>Giro 3D</source>
        <translation>3D tilt</translation>
    </message>
    <message>
        <source>Coronárias: árvore coronária em 3D, vaso esticado, coração 3D sem osso e escore de cálcio</source>
        <translation>Coronaries: 3D coronary tree, stretched vessel, 3D heart without bone and calcium score</translation>
    </message>
    <message>
        <source>Linha do vaso</source>
        <translation>Vessel line</translation>
    </message>
    <message>
        <source>TA-GT</source>
        <translation>TT-TG</translation>
    </message>
    <message>
        <source>Download da imagem</source>
        <translation>Download image</translation>
    </message>
    <message>
        <source>Laudo</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Laudo do fígado (Couinaud)...</source>
        <translation>Liver report (Couinaud)...</translation>
    </message>
    <message>
        <source>Subtração: quadro ativo (pós) − outro quadro (pré)</source>
        <translation>Subtraction: active pane (post) − other pane (pre)</translation>
    </message>
    <message>
        <source>Relatório da IA...</source>
        <translation>AI report...</translation>
    </message>
    <message>
        <source>Restaurar</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Mais ferramentas</source>
        <translation>More tools</translation>
    </message>
    <message>
        <source>Abrir, PACS e configurações</source>
        <translation>Open, PACS and settings</translation>
    </message>
    <message>
        <source>BI-RADS mamografia (esquema CC/MLO e PDF)...</source>
        <translation>BI-RADS mammography (CC/MLO diagram and PDF)...</translation>
    </message>
    <message>
        <source>Laudo BI-RADS (mamografia, com esquema CC e MLO)...</source>
        <translation>BI-RADS report (mammography, with CC and MLO diagram)...</translation>
    </message>
    <message>
        <source>Bull&apos;s eye (cintilografia / RM cardíaca)...</source>
        <translation>Bull&apos;s eye (scintigraphy / cardiac MR)...</translation>
    </message>
    <message>
        <source>Bull&apos;s eye — cintilografia e RM cardíaca (17 segmentos)...</source>
        <translation>Bull&apos;s eye — scintigraphy and cardiac MR (17 segments)...</translation>
    </message>
    <message>
        <source>Fração de ejeção do VE (RM cine, eco, TC cardíaca dinâmica)...</source>
        <translation>LV ejection fraction (cine MR, echo, dynamic cardiac CT)...</translation>
    </message>
    <message>
        <source>Fração de ejeção do VE (RM cine, eco, TC dinâmica)...</source>
        <translation>LV ejection fraction (cine MR, echo, dynamic CT)...</translation>
    </message>
    <message>
        <source>TAVI Report (planejamento de TAVI)...</source>
        <translation>TAVI Report (TAVI planning)...</translation>
    </message>
    <message>
        <source>Laudo TAVI — medidas marcadas no exame vão para o relatório...</source>
        <translation>TAVI report — measurements marked on the exam go to the report...</translation>
    </message>
    <message>
        <source>Lung-RADS automático — nódulos pulmonares (LungZ)</source>
        <translation>Automatic Lung-RADS — lung nodules (LungZ)</translation>
    </message>
    <message>
        <source>LungZ — nódulos pulmonares (automático)</source>
        <translation>LungZ — lung nodules (automatic)</translation>
    </message>
    <message>
        <source>LungZ — densidade dos pulmões...</source>
        <translation>LungZ — lung density...</translation>
    </message>
    <message>
        <source>Coronárias (angio-TC do coração, automática)</source>
        <translation>Coronaries (cardiac CT angiography, automatic)</translation>
    </message>
    <message>
        <source>Planejamento de TAVI (3 pontos do anel)...</source>
        <translation>TAVI planning (3 annulus points)...</translation>
    </message>
    <message>
        <source>TAVI — implante valvar: anel, óstios e acessos</source>
        <translation>TAVI — valve implant: annulus, ostia and access</translation>
    </message>
    <message>
        <source>Região 3D (crescimento de região, volume em cm³)</source>
        <translation>3D region (region growing, volume in cm³)</translation>
    </message>
    <message>
        <source>Escore de cálcio (Agatston)...</source>
        <translation>Calcium score (Agatston)...</translation>
    </message>
    <message>
        <source>Escore de cálcio...</source>
        <translation>Calcium score...</translation>
    </message>
    <message>
        <source>Fração de ejeção do VE (Simpson: RM cine, eco, TC dinâmica)...</source>
        <translation>LV ejection fraction (Simpson: cine MR, echo, dynamic CT)...</translation>
    </message>
    <message>
        <source>CarotiZ — estenose de carótida (NASCET/ECST)...</source>
        <translation>CarotiZ — carotid stenosis (NASCET/ECST)...</translation>
    </message>
    <message>
        <source>CarotiZ — estenose de carótida...</source>
        <translation>CarotiZ — carotid stenosis...</translation>
    </message>
    <message>
        <source>StitchZ (colar estações)</source>
        <translation>StitchZ (join stations)</translation>
    </message>
    <message>
        <source>ComposeZ (composição de imagens – coluna e panorâmicas)</source>
        <translation>ComposeZ (image composition – spine and panoramas)</translation>
    </message>
    <message>
        <source>StitchZ (juntar séries)</source>
        <translation>StitchZ (join series)</translation>
    </message>
    <message>
        <source>PI-RADS Report (próstata)...</source>
        <translation>PI-RADS Report (prostate)...</translation>
    </message>
    <message>
        <source>BI-RADS Report (mamografia, com esquema CC e MLO)...</source>
        <translation>BI-RADS Report (mammography, with CC and MLO diagram)...</translation>
    </message>
    <message>
        <source>Liver Report (fígado, Couinaud)...</source>
        <translation>Liver Report (liver, Couinaud)...</translation>
    </message>
    <message>
        <source>TAVI Report — medidas marcadas no exame vão para o relatório...</source>
        <translation>TAVI Report — measurements marked on the exam go to the report...</translation>
    </message>
    <message>
        <source>Área de trabalho do Sovra</source>
        <translation>Sovra workspace</translation>
    </message>
    <message>
        <source>Janela aberta em outro monitor.</source>
        <translation>Window opened on another monitor.</translation>
    </message>
    <message>
        <source>Todos os monitores têm janela: a nova abriu à parte.</source>
        <translation>Every monitor has a window: the new one opened on its own.</translation>
    </message>
    <message>
        <source>Selecione uma série na lista.</source>
        <translation>Select a series in the list.</translation>
    </message>
    <message>
        <source>Monitor %1 (esta janela)</source>
        <translation>Monitor %1 (this window)</translation>
    </message>
    <message>
        <source>Monitor %1</source>
        <translation>Monitor %1</translation>
    </message>
    <message>
        <source>O Mini-PACS continua recebendo exames, por isso a janela foi minimizada. Para encerrar de vez, use Arquivo › Sair.</source>
        <translation>The Mini-PACS keeps receiving exams, so the window was minimised. To quit for good, use File › Quit.</translation>
    </message>
    <message>
        <source>Cancelando: %1</source>
        <translation>Cancelling: %1</translation>
    </message>
    <message>
        <source>Cancelado: %1 O que já estava sendo calculado termina sozinho e é descartado.</source>
        <translation>Cancelled: %1 What was already being computed finishes on its own and is discarded.</translation>
    </message>
    <message>
        <source>✕  Sair do MPR/3D</source>
        <translation>✕  Leave MPR/3D</translation>
    </message>
    <message>
        <source>Volta ao layout de um quadro</source>
        <translation>Back to the one-frame layout</translation>
    </message>
    <message>
        <source>Cine: reproduzir / pausar  (M)</source>
        <translation>Cine: play / pause  (M)</translation>
    </message>
    <message>
        <source>Próxima fase / quadro</source>
        <translation>Next phase / frame</translation>
    </message>
    <message>
        <source>Fase / quadro anterior</source>
        <translation>Previous phase / frame</translation>
    </message>
    <message>
        <source>As medidas dos planos coronal e sagital ficam guardadas com a série e voltam ao entrar de novo no MPR.</source>
        <translation>The measurements of the coronal and sagittal planes are kept with the series and come back when you enter MPR again.</translation>
    </message>
    <message>
        <source>O MPR precisa de uma série com várias imagens no viewport ativo.</source>
        <translation>MPR needs a series with several images in the active viewport.</translation>
    </message>
    <message>
        <source>O cine precisa de uma série com várias imagens no painel ativo.</source>
        <translation>Cine needs a series with several images in the active pane.</translation>
    </message>
    <message>
        <source>Fatia fina</source>
        <translation>Thin slice</translation>
    </message>
    <message>
        <source>MIP (máximo)</source>
        <translation>MIP (maximum)</translation>
    </message>
    <message>
        <source>MinIP (mínimo)</source>
        <translation>MinIP (minimum)</translation>
    </message>
    <message>
        <source>Média</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Espessura contínua...</source>
        <translation>Continuous thickness...</translation>
    </message>
    <message>
        <source>Modo da projeção</source>
        <translation>Projection mode</translation>
    </message>
    <message>
        <source>Espessura (%1 a %2 mm)</source>
        <translation>Thickness (%1 to %2 mm)</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Ajustar a espessura e o modo</source>
        <translation>Adjust the thickness and the mode</translation>
    </message>
    <message>
        <source>Fechar (a projeção continua; o botão MIP abre de novo)</source>
        <translation>Close (the projection stays; the MIP button opens it again)</translation>
    </message>
    <message>
        <source>fina</source>
        <translation>thin</translation>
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
        <translation>Loading the series… MPR and 3D become available when it finishes.</translation>
    </message>
    <message>
        <source>Paciente sem nome</source>
        <translation>Unnamed patient</translation>
    </message>
    <message>
        <source>As duas séries não compartilham o mesmo referencial de posição no paciente, então a sobreposição não estará alinhada. Sobrepor mesmo assim, sem registro?</source>
        <translation>The two series do not share the same patient frame of reference, so the overlay will not be aligned. Overlay anyway, without registration?</translation>
    </message>
    <message>
        <source>Fusão cancelada: as séries não têm o mesmo referencial.</source>
        <translation>Fusion cancelled: the series do not share a frame of reference.</translation>
    </message>
    <message>
        <source>Fusão: %1</source>
        <translation>Fusion: %1</translation>
    </message>
    <message>
        <source>Uma das séries não traz posição no paciente; a fusão foi sobreposta sem alinhamento.</source>
        <translation>One of the series has no patient position; the fusion was overlaid without alignment.</translation>
    </message>
    <message>
        <source>Fusão: gantry inclinado, alinhamento aproximado — conferir.</source>
        <translation>Fusion: tilted gantry, approximate alignment — check.</translation>
    </message>
    <message>
        <source>Carregando a série da fusão...</source>
        <translation>Loading the fusion series...</translation>
    </message>
    <message>
        <source>Esta série não traz os dados para calcular o SUV (unidade Bq/ml, peso, dose e horários).</source>
        <translation>This series lacks the data to compute SUV (Bq/ml units, weight, dose and times).</translation>
    </message>
    <message>
        <source>Não há fusão no viewport ativo.</source>
        <translation>There is no fusion in the active viewport.</translation>
    </message>
    <message>
        <source>Abra primeiro a série de base (ex.: a TC) no viewport ativo.</source>
        <translation>First open the base series (e.g. the CT) in the active viewport.</translation>
    </message>
    <message>
        <source>%1 — %2 (%3 imagens)</source>
        <translation>%1 — %2 (%3 images)</translation>
    </message>
    <message>
        <source>Não há outra série deste estudo para fundir.</source>
        <translation>There is no other series of this study to fuse.</translation>
    </message>
    <message>
        <source>Série para sobrepor:</source>
        <translation>Series to overlay:</translation>
    </message>
    <message>
        <source>PET-CT: este exame não tem série de PET.</source>
        <translation>PET-CT: this exam has no PET series.</translation>
    </message>
    <message>
        <source>PET-CT: este exame não tem série de TC.</source>
        <translation>PET-CT: this exam has no CT series.</translation>
    </message>
    <message>
        <source>PET-CT: gire o MIP com a roda ou arrastando para os lados; uma ROI no MIP mostra o SUV máx. Fusão, PET e TC no mesmo nível.</source>
        <translation>PET-CT: turn the MIP with the wheel or by dragging sideways; an ROI on the MIP shows the max SUV. Fusion, PET and CT at the same level.</translation>
    </message>
    <message>
        <source>Padrão do exame</source>
        <translation>Exam default</translation>
    </message>
    <message>
        <source>Janelar a camada da frente (fusão ou subtração)</source>
        <translation>Window the front layer (fusion or subtraction)</translation>
    </message>
    <message>
        <source>LUT de cores</source>
        <translation>Colour LUT</translation>
    </message>
    <message>
        <source>Escala de cinza</source>
        <translation>Grey scale</translation>
    </message>
    <message>
        <source>Reproduzir / pausar</source>
        <translation>Play / pause</translation>
    </message>
    <message>
        <source>Cine</source>
        <translation>Cine</translation>
    </message>
    <message>
        <source>%1 quadros por segundo</source>
        <translation>%1 frames per second</translation>
    </message>
    <message>
        <source>Fundir com outra série...</source>
        <translation>Fuse with another series...</translation>
    </message>
    <message>
        <source>Remover fusão</source>
        <translation>Remove fusion</translation>
    </message>
    <message>
        <source>Fusão mais opaca</source>
        <translation>More opaque fusion</translation>
    </message>
    <message>
        <source>Fusão mais transparente</source>
        <translation>More transparent fusion</translation>
    </message>
    <message>
        <source>Cores: ferro quente</source>
        <translation>Colours: hot iron</translation>
    </message>
    <message>
        <source>Cores: arco-íris</source>
        <translation>Colours: rainbow</translation>
    </message>
    <message>
        <source>Cores: cinza</source>
        <translation>Colours: grey</translation>
    </message>
    <message>
        <source>Ajustar registro</source>
        <translation>Adjust registration</translation>
    </message>
    <message>
        <source>Mover para a esquerda</source>
        <translation>Move left</translation>
    </message>
    <message>
        <source>Mover para a direita</source>
        <translation>Move right</translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Mover para a frente da tela</source>
        <translation>Move towards the screen front</translation>
    </message>
    <message>
        <source>Mover para trás da tela</source>
        <translation>Move behind the screen</translation>
    </message>
    <message>
        <source>Girar 1° no sentido anti-horário</source>
        <translation>Turn 1° anticlockwise</translation>
    </message>
    <message>
        <source>Girar 1° no sentido horário</source>
        <translation>Turn 1° clockwise</translation>
    </message>
    <message>
        <source>Voltar ao alinhamento automático</source>
        <translation>Back to the automatic alignment</translation>
    </message>
    <message>
        <source>Faixa SUV 0–%1</source>
        <translation>SUV range 0–%1</translation>
    </message>
    <message>
        <source>Layout PET-CT</source>
        <translation>PET-CT layout</translation>
    </message>
    <message>
        <source>Este quadro não tem fusão nem subtração.</source>
        <translation>This pane has no fusion or subtraction.</translation>
    </message>
    <message>
        <source>Janelando a camada da frente (fusão/subtração).</source>
        <translation>Windowing the front layer (fusion/subtraction).</translation>
    </message>
    <message>
        <source>Janelando a série de fundo.</source>
        <translation>Windowing the background series.</translation>
    </message>
    <message>
        <source>Copiar medida</source>
        <translation>Copy measurement</translation>
    </message>
    <message>
        <source>Colar medida</source>
        <translation>Paste measurement</translation>
    </message>
    <message>
        <source>Abre o laudo com a última medida como frase para conferir e inserir em &quot;Achados:&quot;</source>
        <translation>Opens the report with the last measurement as a sentence to check and insert under &quot;Achados:&quot;</translation>
    </message>
    <message>
        <source>medida para o laudo</source>
        <translation>measurement to the report</translation>
    </message>
    <message>
        <source>enviar medida</source>
        <translation>send measurement</translation>
    </message>
    <message>
        <source>medida no laudo</source>
        <translation>measurement in the report</translation>
    </message>
    <message>
        <source>frase da medida</source>
        <translation>measurement sentence</translation>
    </message>
    <message>
        <source>Desfazer medida</source>
        <translation>Undo measurement</translation>
    </message>
    <message>
        <source>Refazer medida</source>
        <translation>Redo measurement</translation>
    </message>
    <message>
        <source>Medida copiada: cole em outra imagem</source>
        <translation>Measurement copied: paste it on another image</translation>
    </message>
    <message>
        <source>Clique numa medida para copiar</source>
        <translation>Click a measurement to copy it</translation>
    </message>
    <message>
        <source>Nenhuma medida copiada</source>
        <translation>No measurement copied</translation>
    </message>
    <message>
        <source>A medida só cola em série do mesmo exame</source>
        <translation>The measurement only pastes on a series of the same exam</translation>
    </message>
    <message>
        <source>Faça uma medida para enviar ao laudo.</source>
        <translation>Make a measurement to send to the report.</translation>
    </message>
    <message>
        <source>Medida para o laudo (confira e insira em &quot;Achados:&quot;): %1</source>
        <translation>Measurement for the report (check and insert under &quot;Achados:&quot;): %1</translation>
    </message>
    <message>
        <source>Nada para desfazer no pincel</source>
        <translation>Nothing to undo in the brush</translation>
    </message>
    <message>
        <source>Último ponto da curva desfeito</source>
        <translation>Last curve point undone</translation>
    </message>
    <message>
        <source>Nada para desfazer nesta série</source>
        <translation>Nothing to undo in this series</translation>
    </message>
    <message>
        <source>Nenhuma medida para apagar</source>
        <translation>No measurement to delete</translation>
    </message>
    <message>
        <source>Medidas apagadas · %1 desfaz</source>
        <translation>Measurements deleted · %1 undoes</translation>
    </message>
    <message>
        <source>Coluna: marcar os níveis sozinho (sagital)</source>
        <translation>Spine: label the levels automatically (sagittal)</translation>
    </message>
    <message>
        <source>Coluna: marcar os níveis como lombar</source>
        <translation>Spine: label the levels as lumbar</translation>
    </message>
    <message>
        <source>Coluna: marcar os níveis como torácica</source>
        <translation>Spine: label the levels as thoracic</translation>
    </message>
    <message>
        <source>Coluna: marcar os níveis como cervical</source>
        <translation>Spine: label the levels as cervical</translation>
    </message>
    <message>
        <source>Coluna: fixar o nível de um ponto (renumera os demais)...</source>
        <translation>Spine: fix the level of one point (renumbers the others)...</translation>
    </message>
    <message>
        <source>Nenhuma rotulagem da coluna nesta imagem, ou os nomes já estão no fim da lista (C1 a S1).</source>
        <translation>No spine labelling on this image, or the names are already at the end of the list (C1 to S1).</translation>
    </message>
    <message>
        <source>Nenhuma rotulagem da coluna com mais de 2 níveis nesta imagem.</source>
        <translation>No spine labelling with more than 2 levels on this image.</translation>
    </message>
    <message>
        <source>Coluna: subir os nomes um nível (L4 vira L3)</source>
        <translation>Spine: move the names up one level (L4 becomes L3)</translation>
    </message>
    <message>
        <source>Coluna: descer os nomes um nível (L4 vira L5)</source>
        <translation>Spine: move the names down one level (L4 becomes L5)</translation>
    </message>
    <message>
        <source>Coluna: tirar o primeiro nível</source>
        <translation>Spine: remove the first level</translation>
    </message>
    <message>
        <source>Coluna: tirar o último nível</source>
        <translation>Spine: remove the last level</translation>
    </message>
    <message>
        <source>Coluna: pôr um nível no meio (vértebra a mais)...</source>
        <translation>Spine: insert a level (extra vertebra)...</translation>
    </message>
    <message>
        <source>Põe uma vértebra entre dois níveis; os nomes do lado sem referência são renumerados com &quot;?&quot; (sugestão — conferir)</source>
        <translation>Inserts a vertebra between two levels; the names on the side without a reference are renumbered with &quot;?&quot; (suggestion — check)</translation>
    </message>
    <message>
        <source>Coluna: tirar um nível do meio (vértebra a menos)...</source>
        <translation>Spine: remove a level (missing vertebra)...</translation>
    </message>
    <message>
        <source>Tira um ponto que não é vértebra; os nomes do lado sem referência são renumerados com &quot;?&quot; (sugestão — conferir)</source>
        <translation>Removes a point that is not a vertebra; the names on the side without a reference are renumbered with &quot;?&quot; (suggestion — check)</translation>
    </message>
    <message>
        <source>Coluna: restaurar a marcação automática</source>
        <translation>Spine: restore the automatic labelling</translation>
    </message>
    <message>
        <source>Volta os níveis à marcação automática deste quadro (Desfazer traz a edição de volta)</source>
        <translation>Returns the levels to this pane&apos;s automatic labelling (Undo brings the edit back)</translation>
    </message>
    <message>
        <source>Inverter ordem da coluna</source>
        <translation>Reverse the spine order</translation>
    </message>
    <message>
        <source>Nenhuma rotulagem da coluna nesta imagem.</source>
        <translation>No spine labelling on this image.</translation>
    </message>
    <message>
        <source>%1º ponto de cima: %2</source>
        <translation>Point %1 from the top: %2</translation>
    </message>
    <message>
        <source>Fixar o nível</source>
        <translation>Fix the level</translation>
    </message>
    <message>
        <source>Qual ponto você conferiu no localizador?</source>
        <translation>Which point did you check on the localizer?</translation>
    </message>
    <message>
        <source>Nome certo deste ponto (ex.: L4, D12, C3):</source>
        <translation>Correct name of this point (e.g. L4, D12, C3):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um nível de C1 a S1, ou a sequência sairia dessa lista.</source>
        <translation>&quot;%1&quot; is not a level from C1 to S1, or the sequence would leave that list.</translation>
    </message>
    <message>
        <source>Níveis renumerados a partir de %1 (conferido pelo médico).</source>
        <translation>Levels renumbered from %1 (checked by the physician).</translation>
    </message>
    <message>
        <source>PET: %1</source>
        <translation>PET: %1</translation>
    </message>
    <message>
        <source>SUV calculado pela série %1</source>
        <translation>SUV computed through series %1</translation>
    </message>
    <message>
        <source>Link não aberto: daqui só se abrem imagens do visualizador web.</source>
        <translation>Link not opened: only web viewer images open from here.</translation>
    </message>
    <message>
        <source>Abra um estudo para escrever o laudo.</source>
        <translation>Open a study to write its report.</translation>
    </message>
</context>
<context>
    <name>qd::app::MeasureBridge</name>
    <message>
        <source>A medida foi feita em %1, imagem %2.</source>
        <translation>The measurement was made on %1, image %2.</translation>
    </message>
    <message>
        <source>Essa medida não está mais na tela (o quadro mudou de série ou ela foi apagada).</source>
        <translation>That measurement is no longer on screen (the pane changed series or it was deleted).</translation>
    </message>
    <message>
        <source>Nenhuma medida com valor em mm neste exame.</source>
        <translation>No measurement with a value in mm in this exam.</translation>
    </message>
    <message>
        <source>Abre o laudo com a última medida como frase para conferir e inserir em &quot;Achados:&quot;</source>
        <translation>Opens the report with the last measurement as a sentence to check and insert into &quot;Achados:&quot;</translation>
    </message>
    <message>
        <source>medida para o laudo</source>
        <translation>measurement to the report</translation>
    </message>
    <message>
        <source>enviar medida</source>
        <translation>send measurement</translation>
    </message>
    <message>
        <source>medida no laudo</source>
        <translation>measurement in the report</translation>
    </message>
    <message>
        <source>frase da medida</source>
        <translation>measurement sentence</translation>
    </message>
    <message>
        <source>Esta medida não tem valor em mm para o laudo (ângulo, seta, texto ou sem calibração).</source>
        <translation>This measurement has no value in mm for the report (angle, arrow, text or no calibration).</translation>
    </message>
    <message>
        <source>Faça uma medida para enviar ao laudo.</source>
        <translation>Make a measurement to send to the report.</translation>
    </message>
</context>
<context>
    <name>qd::app::MeasureCardsPanel</name>
    <message>
        <source>Medidas enviadas da imagem, esperando o seu clique. Nada entra no laudo sozinho; as pendentes ficam guardadas com o exame.</source>
        <translation>Measurements sent from the image, waiting for your click. Nothing enters the report by itself; pending ones are kept with the exam.</translation>
    </message>
    <message>
        <source>Copiar tudo</source>
        <translation>Copy all</translation>
    </message>
    <message>
        <source>Esconder (as medidas pendentes ficam guardadas)</source>
        <translation>Hide (pending measurements are kept)</translation>
    </message>
    <message>
        <source>Tipo do achado: escolha na lista ou escreva. Diagnóstico só se você escrever.</source>
        <translation>Finding type: choose from the list or type. A diagnosis only if you write it.</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Sugestão — conferir. Clique para confirmar ou troque o tipo.</source>
        <translation>Suggestion — check. Click to confirm or change the type.</translation>
    </message>
    <message>
        <source>Local: escolha na lista ou escreva.</source>
        <translation>Location: choose from the list or type.</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Sugestão — conferir. Clique para confirmar ou troque o local.</source>
        <translation>Suggestion — check. Click to confirm or change the location.</translation>
    </message>
    <message>
        <source>Medida como vai no laudo. Pode editar; o valor medido na imagem fica ao lado.</source>
        <translation>Measurement as it goes into the report. You may edit it; the value measured on the image stays beside it.</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Medida da mesma lesão no exame anterior, da comparação aberta</source>
        <translation>Measurement of the same lesion in the prior exam, from the open comparison</translation>
    </message>
    <message>
        <source>Frase que vai para o laudo. Pode editar à vontade; depois disso ela não muda sozinha.</source>
        <translation>Sentence that goes into the report. Edit it freely; after that it no longer changes by itself.</translation>
    </message>
    <message>
        <source>Frase</source>
        <translation>Sentence</translation>
    </message>
    <message>
        <source>Refazer a frase pelos campos (troca a sua edição)</source>
        <translation>Rebuild the sentence from the fields (replaces your edit)</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tira esta medida da lista (o laudo não muda)</source>
        <translation>Removes this measurement from the list (the report does not change)</translation>
    </message>
    <message>
        <source>Inserir</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Medidas → laudo (%1)</source>
        <translation>Measurements → report (%1)</translation>
    </message>
    <message>
        <source>Medida → laudo</source>
        <translation>Measurement → report</translation>
    </message>
    <message>
        <source>Inserir %1 marcadas</source>
        <translation>Insert %1 marked</translation>
    </message>
    <message>
        <source>Insere as frases marcadas em &quot;Achados:&quot;, no cursor ou no fim da seção</source>
        <translation>Inserts the marked sentences into &quot;Achados:&quot;, at the cursor or at the end of the section</translation>
    </message>
    <message>
        <source>Marque ao menos uma frase para inserir</source>
        <translation>Mark at least one sentence to insert</translation>
    </message>
    <message>
        <source>Copia as frases marcadas, uma por linha, para colar no laudo</source>
        <translation>Copies the marked sentences, one per line, to paste into the report</translation>
    </message>
    <message>
        <source>Marque ao menos uma frase para copiar</source>
        <translation>Mark at least one sentence to copy</translation>
    </message>
    <message>
        <source>Puxar todas as medidas do exame</source>
        <translation>Pull all the exam&apos;s measurements</translation>
    </message>
    <message>
        <source>Puxar todas as medidas do exame (abra o exame no visualizador)</source>
        <translation>Pull all the exam&apos;s measurements (open the exam in the viewer)</translation>
    </message>
    <message>
        <source>Marcada: entra em &quot;Inserir marcadas&quot; e em &quot;Copiar tudo&quot;</source>
        <translation>Marked: included in &quot;Insert marked&quot; and &quot;Copy all&quot;</translation>
    </message>
    <message>
        <source>Desmarcada: fica na lista, fora de &quot;Inserir marcadas&quot; e de &quot;Copiar tudo&quot;</source>
        <translation>Unmarked: stays in the list, left out of &quot;Insert marked&quot; and &quot;Copy all&quot;</translation>
    </message>
    <message>
        <source>Clique para editar</source>
        <translation>Click to edit</translation>
    </message>
    <message>
        <source>Tirar da lista (o laudo não muda)</source>
        <translation>Remove from the list (the report does not change)</translation>
    </message>
    <message>
        <source>editado — medido: %1</source>
        <translation>edited — measured: %1</translation>
    </message>
    <message>
        <source>medido: %1</source>
        <translation>measured: %1</translation>
    </message>
    <message>
        <source>A medida do texto difere do valor medido na imagem</source>
        <translation>The measurement in the text differs from the value measured on the image</translation>
    </message>
    <message>
        <source>Valor medido na imagem</source>
        <translation>Value measured on the image</translation>
    </message>
    <message>
        <source>Medida feita pela IA: sugestão — conferir</source>
        <translation>Measurement made by the AI: suggestion — check</translation>
    </message>
    <message>
        <source>? = sugestão — conferir</source>
        <translation>? = suggestion — check</translation>
    </message>
    <message>
        <source>A medida foi feita pelo Sovra. A frase entra no laudo marcada &quot;sugestão — conferir&quot;.</source>
        <translation>The measurement was made by Sovra. The sentence enters the report marked &quot;sugestão — conferir&quot;.</translation>
    </message>
    <message>
        <source>Campos com ? foram sugeridos pelo programa. Confira antes de inserir.</source>
        <translation>Fields with ? were suggested by the program. Check before inserting.</translation>
    </message>
    <message>
        <source>Insere a frase em &quot;Achados:&quot;, no cursor ou no fim da seção. Nada mais no laudo muda.</source>
        <translation>Inserts the sentence into &quot;Achados:&quot;, at the cursor or at the end of the section. Nothing else in the report changes.</translation>
    </message>
    <message>
        <source>Escreva a frase para poder inserir</source>
        <translation>Write the sentence to be able to insert it</translation>
    </message>
    <message>
        <source>Puxar todas as medidas do exame (nenhuma nova)</source>
        <translation>Pull all the exam&apos;s measurements (none new)</translation>
    </message>
    <message>
        <source>Copiado: %1 frases. Cole no laudo.</source>
        <translation>Copied: %1 sentences. Paste them into the report.</translation>
    </message>
</context>
<context>
    <name>qd::app::MeasurementsPanel</name>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Plano</source>
        <translation>Plane</translation>
    </message>
    <message>
        <source>Fatia</source>
        <translation>Slice</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Sem medidas neste quadro.</source>
        <translation>No measurements in this frame.</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>Distância</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Ângulo</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>ROI retângulo</source>
        <translation>Rectangle ROI</translation>
    </message>
    <message>
        <source>ROI elipse</source>
        <translation>Ellipse ROI</translation>
    </message>
    <message>
        <source>ROI polígono</source>
        <translation>Polygon ROI</translation>
    </message>
    <message>
        <source>ROI mão livre</source>
        <translation>Freehand ROI</translation>
    </message>
    <message>
        <source>Seta</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>Texto</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>TA-GT</source>
        <translation>TT-TG</translation>
    </message>
    <message>
        <source>Círculo</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>Elipse com ângulo</source>
        <translation>Ellipse with angle</translation>
    </message>
    <message>
        <source>Rotulagem da coluna</source>
        <translation>Spine labelling</translation>
    </message>
    <message>
        <source>Ângulo de Cobb</source>
        <translation>Cobb angle</translation>
    </message>
    <message>
        <source>Bidirecional</source>
        <translation>Bidirectional</translation>
    </message>
    <message>
        <source>Comprimento livre</source>
        <translation>Free length</translation>
    </message>
    <message>
        <source>Aquisição</source>
        <translation>Acquisition</translation>
    </message>
    <message>
        <source>Coronal</source>
        <translation>Coronal</translation>
    </message>
    <message>
        <source>Sagital</source>
        <translation>Sagittal</translation>
    </message>
    <message>
        <source>Exportar medidas</source>
        <translation>Export measurements</translation>
    </message>
    <message>
        <source>Planilha CSV (*.csv)</source>
        <translation>CSV spreadsheet (*.csv)</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo:
%1</source>
        <translation>Could not write the file:
%1</translation>
    </message>
    <message>
        <source>Série;Tipo;Plano;Fatia;Resultado;Comprimento (mm);Ângulo (°);Área (mm²);Média;Desvio;Mín;Máx;Calibração</source>
        <translation>Series;Type;Plane;Slice;Result;Length (mm);Angle (°);Area (mm²);Mean;Deviation;Min;Max;Calibration</translation>
    </message>
</context>
<context>
    <name>qd::app::OpacityEditor</name>
    <message>
        <source>Editor de opacidade</source>
        <translation>Opacity editor</translation>
    </message>
    <message>
        <source>Arraste os pontos: para a direita e a esquerda muda o valor, para cima e para baixo a opacidade.</source>
        <translation>Drag the points: right and left changes the value, up and down the opacity.</translation>
    </message>
    <message>
        <source>Voltar ao preset</source>
        <translation>Back to the preset</translation>
    </message>
</context>
<context>
    <name>qd::app::OpenProgressFooter</name>
    <message>
        <source>Carregando série %1 de %2 · %3 de %4 imagens</source>
        <translation>Loading series %1 of %2 · %3 of %4 images</translation>
    </message>
    <message>
        <source>Carregando série %1 de %2</source>
        <translation>Loading series %1 of %2</translation>
    </message>
    <message>
        <source>Lendo o exame · %1 de %2 arquivos</source>
        <translation>Reading the exam · %1 of %2 files</translation>
    </message>
    <message>
        <source>Abrindo o exame</source>
        <translation>Opening the exam</translation>
    </message>
    <message>
        <source>Conta as séries que estão indo para os quadros desta janela e as imagens delas. Cada série aparece assim que fica pronta; pode continuar usando o programa.</source>
        <translation>Counts the series going to the panes of this window and their images. Each series appears as soon as it is ready; you can keep using the program.</translation>
    </message>
    <message>
        <source>Parar de carregar as séries que faltam (as que já apareceram ficam)</source>
        <translation>Stop loading the remaining series (those already shown stay)</translation>
    </message>
</context>
<context>
    <name>qd::app::PacsConfig</name>
    <message>
        <source>Não consegui passar a senha do PACS para o cofre do sistema; ela vale só até fechar o programa. Digite-a de novo em Configurar...</source>
        <translation>The PACS password could not be moved into the system vault; it holds only until the program closes. Type it again in Configure...</translation>
    </message>
    <message>
        <source>Não consegui ler a senha do PACS no cofre do sistema; digite-a de novo em Configurar...</source>
        <translation>The PACS password could not be read from the system vault; type it again in Configure...</translation>
    </message>
</context>
<context>
    <name>qd::app::PacsPanel</name>
    <message numerus="yes">
        <source>%n exame(s) na fila: baixa(m) quando a operação em andamento terminar.</source>
        <translation>
            <numerusform>%n exam queued: it downloads when the operation under way ends.</numerusform>
            <numerusform>%n exams queued: they download when the operation under way ends.</numerusform>
        </translation>
    </message>
    <message>
        <source>Importando %1 imagem(ns) baixada(s)...</source>
        <translation>Importing %1 downloaded image(s)...</translation>
    </message>
    <message>
        <source>Para baixar por C-MOVE o receptor precisa estar ligado (Configurar...), ou use C-GET ou WADO-RS.</source>
        <translation>To download by C-MOVE the receiver must be on (Configure...), or use C-GET or WADO-RS.</translation>
    </message>
    <message>
        <source>Baixando %1 estudo(s) de %2...</source>
        <translation>Downloading %1 study(ies) from %2...</translation>
    </message>
    <message>
        <source>%1 estudo(s) baixado(s)</source>
        <translation>%1 study(ies) downloaded</translation>
    </message>
    <message>
        <source>Configurar...</source>
        <translation>Configure...</translation>
    </message>
    <message>
        <source>Meu AE title, porta e lista de servidores</source>
        <translation>My AE title, port and list of servers</translation>
    </message>
    <message>
        <source>começa com; aceita * e ?</source>
        <translation>starts with; accepts * and ?</translation>
    </message>
    <message>
        <source>Paciente:</source>
        <translation>Patient:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Acesso:</source>
        <translation>Accession:</translation>
    </message>
    <message>
        <source>Qualquer data</source>
        <translation>Any date</translation>
    </message>
    <message>
        <source>Hoje</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Ontem</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>Últimos 3 dias</source>
        <translation>Last 3 days</translation>
    </message>
    <message>
        <source>Últimos 7 dias</source>
        <translation>Last 7 days</translation>
    </message>
    <message>
        <source>Últimos 30 dias</source>
        <translation>Last 30 days</translation>
    </message>
    <message>
        <source>Últimos 365 dias</source>
        <translation>Last 365 days</translation>
    </message>
    <message>
        <source>Período da data do exame na busca. &quot;Últimos 3 dias&quot; = hoje e os 2 dias anteriores (padrão ao abrir). A busca dos exames anteriores do paciente usa sempre &quot;Qualquer data&quot;.</source>
        <translation>Period of the exam date in the search. &quot;Last 3 days&quot; = today and the 2 days before (the default on opening). The search for the patient&apos;s prior exams always uses &quot;Any date&quot;.</translation>
    </message>
    <message>
        <source>Todas</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Baixar</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Baixa os exames selecionados (vários de uma vez: Ctrl/⌘ ou Shift + clique), sem abrir</source>
        <translation>Downloads the selected exams (several at once: Ctrl/⌘ or Shift + click), without opening</translation>
    </message>
    <message>
        <source>Baixar e abrir</source>
        <translation>Download and open</translation>
    </message>
    <message>
        <source>Baixa os exames selecionados e abre o primeiro que chegar; os outros só baixam (o mesmo do duplo clique)</source>
        <translation>Downloads the selected exams and opens the first to arrive; the others only download (the same as a double click)</translation>
    </message>
    <message>
        <source>Paciente</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Mod.</source>
        <translation>Mod.</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Imagens</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Acesso</source>
        <translation>Accession</translation>
    </message>
    <message>
        <source>Servidor</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Baixar os %1 exames</source>
        <translation>Download the %1 exams</translation>
    </message>
    <message>
        <source>Baixar os %1 exames e abrir o primeiro</source>
        <translation>Download the %1 exams and open the first</translation>
    </message>
    <message>
        <source>Voltar ao lado</source>
        <translation>Back to the side</translation>
    </message>
    <message>
        <source>Encaixa a busca no PACS de novo ao lado da lista de estudos</source>
        <translation>Docks the PACS search again beside the study list</translation>
    </message>
    <message>
        <source>Abrir em nova janela</source>
        <translation>Open in a new window</translation>
    </message>
    <message>
        <source>Abre a busca no PACS numa janela própria (dá para levar a outro monitor); ela continua aberta ao abrir e fechar exames</source>
        <translation>Opens the PACS search in a window of its own (it can go to another monitor); it stays open while exams are opened and closed</translation>
    </message>
    <message>
        <source>Nenhum servidor configurado</source>
        <translation>No server configured</translation>
    </message>
    <message>
        <source>Todos os servidores</source>
        <translation>All servers</translation>
    </message>
    <message>
        <source>Não consegui guardar a senha no cofre do sistema; ela vale só até fechar o programa.</source>
        <translation>The password could not be stored in the system vault; it holds only until the program closes.</translation>
    </message>
    <message>
        <source>Aguarde: há uma operação de rede em andamento.</source>
        <translation>Please wait: a network operation is under way.</translation>
    </message>
    <message>
        <source>O receptor aceita imagens de qualquer estação: nenhuma origem autorizada está cadastrada.</source>
        <translation>The receiver accepts images from any station: no allowed sender is registered.</translation>
    </message>
    <message>
        <source>Para aceitar só os servidores da lista, marque &quot;Receber só dos servidores da lista&quot; em Configurar...</source>
        <translation>To accept only the listed servers, tick &quot;Receive only from the listed servers&quot; in Configure...</translation>
    </message>
    <message>
        <source>Importando %1 imagem(ns) recebida(s)...</source>
        <translation>Importing %1 received image(s)...</translation>
    </message>
    <message>
        <source>Buscando em %1...</source>
        <translation>Searching %1...</translation>
    </message>
    <message>
        <source>Buscando em %1 servidores...</source>
        <translation>Searching %1 servers...</translation>
    </message>
    <message>
        <source>%1 estudo(s) em %2 servidor(es)</source>
        <translation>%1 study(ies) on %2 server(s)</translation>
    </message>
    <message>
        <source> (falharam: %1)</source>
        <translation> (failed: %1)</translation>
    </message>
    <message>
        <source>Enviar para PACS</source>
        <translation>Send to PACS</translation>
    </message>
    <message>
        <source>Enviar %1 para:</source>
        <translation>Send %1 to:</translation>
    </message>
    <message>
        <source>%1 só recebe por DICOMweb (STOW-RS), que esta versão ainda não envia.</source>
        <translation>%1 receives only by DICOMweb (STOW-RS), which this version does not send yet.</translation>
    </message>
    <message>
        <source>Enviando %1 arquivo(s) para %2...</source>
        <translation>Sending %1 file(s) to %2...</translation>
    </message>
</context>
<context>
    <name>qd::app::PacsSettingsDialog</name>
    <message>
        <source>Igual ao DICOM</source>
        <translation>As in the DICOM</translation>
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
        <translation>JPEG-LS lossless</translation>
    </message>
    <message>
        <source>JPEG 2000 sem perdas</source>
        <translation>JPEG 2000 lossless</translation>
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
        <translation>No compression. The DICOM default: every PACS accepts it.</translation>
    </message>
    <message>
        <source>Explicit LE</source>
        <translation>Explicit LE</translation>
    </message>
    <message>
        <source>Sem compressão, com o tipo de cada campo no arquivo.</source>
        <translation>No compression, with the type of each field in the file.</translation>
    </message>
    <message>
        <source>Deflated LE</source>
        <translation>Deflated LE</translation>
    </message>
    <message>
        <source>Sem perda: o arquivo inteiro compactado (zip). Poucos PACS aceitam.</source>
        <translation>Lossless: the whole file compressed (zip). Few PACS accept it.</translation>
    </message>
    <message>
        <source>JPEG sem perda</source>
        <translation>JPEG lossless</translation>
    </message>
    <message>
        <source>Sem perda. A compressão sem perda mais aceita pelos PACS.</source>
        <translation>Lossless. The lossless compression most PACS accept.</translation>
    </message>
    <message>
        <source>JPEG sem perda 14</source>
        <translation>JPEG lossless 14</translation>
    </message>
    <message>
        <source>Sem perda (outro preditor do JPEG sem perda).</source>
        <translation>Lossless (another predictor of lossless JPEG).</translation>
    </message>
    <message>
        <source>JPEG-LS sem perda</source>
        <translation>JPEG-LS lossless</translation>
    </message>
    <message>
        <source>Sem perda; arquivos menores que o JPEG sem perda.</source>
        <translation>Lossless; smaller files than lossless JPEG.</translation>
    </message>
    <message>
        <source>JPEG-LS com perda</source>
        <translation>JPEG-LS lossy</translation>
    </message>
    <message>
        <source>Perda pequena e limitada (até 2 níveis por pixel).</source>
        <translation>Small, bounded loss (up to 2 levels per pixel).</translation>
    </message>
    <message>
        <source>J2K sem perda</source>
        <translation>J2K lossless</translation>
    </message>
    <message>
        <source>Sem perda.</source>
        <translation>Lossless.</translation>
    </message>
    <message>
        <source>J2K com perda</source>
        <translation>J2K lossy</translation>
    </message>
    <message>
        <source>Com perda (cerca de 10:1).</source>
        <translation>Lossy (about 10:1).</translation>
    </message>
    <message>
        <source>HTJ2K sem perda</source>
        <translation>HTJ2K lossless</translation>
    </message>
    <message>
        <source>Alta velocidade (HTJ2K).</source>
        <translation>High throughput (HTJ2K).</translation>
    </message>
    <message>
        <source>HTJ2K RPCL</source>
        <translation>HTJ2K RPCL</translation>
    </message>
    <message>
        <source>HTJ2K com perda</source>
        <translation>HTJ2K lossy</translation>
    </message>
    <message>
        <source>RLE</source>
        <translation>RLE</translation>
    </message>
    <message>
        <source>Sem perda; compressão simples, arquivos maiores.</source>
        <translation>Lossless; simple compression, larger files.</translation>
    </message>
    <message>
        <source>JPEG 8b c/ perda</source>
        <translation>JPEG 8b lossy</translation>
    </message>
    <message>
        <source>Com perda e 8 bits: TC e RM perdem faixa de densidades.</source>
        <translation>Lossy and 8 bits: CT and MR lose range of densities.</translation>
    </message>
    <message>
        <source>JPEG 12b c/ perda</source>
        <translation>JPEG 12b lossy</translation>
    </message>
    <message>
        <source>Com perda, até 12 bits.</source>
        <translation>Lossy, up to 12 bits.</translation>
    </message>
    <message>
        <source>Sintaxe usada ao enviar a este servidor (C-STORE e STOW-RS).</source>
        <translation>Syntax used when sending to this server (C-STORE and STOW-RS).</translation>
    </message>
    <message>
        <source>Configurar…</source>
        <translation>Configure…</translation>
    </message>
    <message>
        <source>Configurar rede DICOM</source>
        <translation>Configure DICOM network</translation>
    </message>
    <message>
        <source>Meu AE title:</source>
        <translation>My AE title:</translation>
    </message>
    <message>
        <source>Minha porta:</source>
        <translation>My port:</translation>
    </message>
    <message>
        <source>Tempo limite:</source>
        <translation>Time-out:</translation>
    </message>
    <message>
        <source>Receber imagens nesta porta (necessário para C-MOVE e envios de outras estações)</source>
        <translation>Receive images on this port (needed for C-MOVE and for sends from other stations)</translation>
    </message>
    <message>
        <source>Receber só dos servidores da lista (AE title e endereço conferidos)</source>
        <translation>Receive only from the listed servers (AE title and address checked)</translation>
    </message>
    <message>
        <source>Desmarcado, qualquer estação da rede pode mandar imagens para esta porta.</source>
        <translation>Unticked, any station on the network may send images to this port.</translation>
    </message>
    <message>
        <source>Servidores (PACS e outras estações):</source>
        <translation>Servers (PACS and other stations):</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>AE title</source>
        <translation>AE title</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Baixar por</source>
        <translation>Download by</translation>
    </message>
    <message>
        <source>Sintaxe</source>
        <translation>Syntax</translation>
    </message>
    <message>
        <source>Sintaxe de envio</source>
        <translation>Send syntax</translation>
    </message>
    <message>
        <source>DICOMweb (WADO)</source>
        <translation>DICOMweb (WADO)</translation>
    </message>
    <message>
        <source>Meu AE (opcional)</source>
        <translation>My AE (optional)</translation>
    </message>
    <message>
        <source>Sintaxe pedida ao baixar (C-GET e WADO-RS).</source>
        <translation>Syntax asked for when downloading (C-GET and WADO-RS).</translation>
    </message>
    <message>
        <source>Sintaxe usada ao enviar a este servidor: envio manual, encaminhamento automático e &quot;Salvar e enviar&quot;.
Automática = como sempre: cada imagem vai como está guardada.</source>
        <translation>Syntax used when sending to this server: manual sending, automatic routing and &quot;Save and send&quot;.
Automatic = as always: each image goes as it is stored.</translation>
    </message>
    <message>
        <source>Adicionar</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Remover</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Testar conexão</source>
        <translation>Test connection</translation>
    </message>
    <message>
        <source>C-ECHO nos servidores DIMSE; nos servidores WADO-RS, um QIDO-RS com o tempo de resposta.</source>
        <translation>C-ECHO on DIMSE servers; on WADO-RS servers, a QIDO-RS with the response time.</translation>
    </message>
    <message>
        <source>C-MOVE: o PACS abre outra conexão para a minha porta (ele precisa conhecer meu AE).
C-GET: as imagens vêm na mesma conexão, sem configurar nada no PACS.
WADO-RS: busca (QIDO-RS) e download por HTTP(S), várias imagens ao mesmo tempo; usa a URL DICOMweb
da coluna ao lado. AE title e porta DIMSE ficam opcionais.
WADO: busca pela porta DICOM (AE, endereço e porta) e baixa
cada imagem por HTTP na porta e no caminho do WADO (de fábrica 9090 e &quot;wado&quot;).</source>
        <translation>C-MOVE: the PACS opens another connection to my port (it must know my AE).
C-GET: the images come on the same connection, with nothing to set up in the PACS.
WADO-RS: search (QIDO-RS) and download over HTTP(S), several images at once; uses the DICOMweb URL
of the next column. AE title and DIMSE port become optional.
WADO: search through the DICOM port (AE, address and port) and download
each image over HTTP on the WADO port and path (by default 9090 and &quot;wado&quot;).</translation>
    </message>
    <message>
        <source>Como pedir as imagens no C-GET e no WADO-RS: como o PACS guarda (mais rápido), sem compressão ou numa
compressão preferida. No WADO-RS, se o servidor não tiver a sintaxe pedida, vem como ele guarda.</source>
        <translation>How to ask for the images in C-GET and WADO-RS: as the PACS stores them (fastest), uncompressed or in a
preferred compression. In WADO-RS, if the server lacks the syntax asked for, they come as it stores them.</translation>
    </message>
    <message>
        <source>Automática</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Automática (como recebida; o PACS escolhe).
Cada imagem vai como está guardada. Se o PACS não aceitar uma compressão sem perda, ela vai sem compressão; imagem com perda vai só como está.</source>
        <translation>Automatic (as received; the PACS chooses).
Each image goes as it is stored. If the PACS does not accept a lossless compression, it goes uncompressed; a lossy image goes only as it is.</translation>
    </message>
    <message>
        <source> (padrão DICOM)</source>
        <translation> (DICOM default)</translation>
    </message>
    <message>
        <source>Pode perder detalhe; confira antes de laudar.</source>
        <translation>May lose detail; check before reporting.</translation>
    </message>
    <message>
        <source>Indisponível: este programa ainda não tem o codificador desta sintaxe.</source>
        <translation>Unavailable: this program has no encoder for this syntax yet.</translation>
    </message>
    <message>
        <source>UID: %1</source>
        <translation>UID: %1</translation>
    </message>
    <message>
        <source>URL DICOMweb (WADO-RS/QIDO-RS), autenticação e downloads em paralelo</source>
        <translation>DICOMweb URL (WADO-RS/QIDO-RS), authentication and parallel downloads</translation>
    </message>
    <message>
        <source>preencha o AE title do servidor (até 16 caracteres, sem barra invertida).</source>
        <translation>fill in the server&apos;s AE title (up to 16 characters, no backslash).</translation>
    </message>
    <message>
        <source>linha %1</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>endereço inválido: use o IP (ex.: 192.168.0.10) ou o nome da máquina, sem http:// nem porta.</source>
        <translation>invalid address: use the IP (e.g. 192.168.0.10) or the machine&apos;s name, without http:// or port.</translation>
    </message>
    <message>
        <source>porta inválida (1 a 65535; a padrão do DICOM é 104 ou 11112).</source>
        <translation>invalid port (1 to 65535; the DICOM default is 104 or 11112).</translation>
    </message>
    <message>
        <source>Envio com perda para: %1.
Pode perder detalhe; confira antes de laudar. Salvar assim?</source>
        <translation>Lossy sending to: %1.
May lose detail; check before reporting. Save like this?</translation>
    </message>
    <message>
        <source>Selecione um servidor com AE title e endereço preenchidos.</source>
        <translation>Select a server with AE title and address filled in.</translation>
    </message>
    <message>
        <source>Preencha AE title e endereço deste servidor.</source>
        <translation>Fill in this server&apos;s AE title and address.</translation>
    </message>
    <message>
        <source>Testando %1...</source>
        <translation>Testing %1...</translation>
    </message>
    <message>
        <source>%1 respondeu: %2</source>
        <translation>%1 answered: %2</translation>
    </message>
    <message>
        <source>Quantas imagens baixar ao mesmo tempo. Mais é mais rápido; se o PACS reclamar, diminua.</source>
        <translation>How many images to download at the same time. More is faster; if the PACS complains, lower it.</translation>
    </message>
    <message>
        <source>Salvar assim?</source>
        <translation>Save like this?</translation>
    </message>
    <message>
        <source>A busca vai pela porta DICOM da linha (AE %1, porta %2) e cada imagem vem de %3. Senha guardada só neste computador.</source>
        <translation>The search goes through the row&apos;s DICOM port (AE %1, port %2) and each image comes from %3. Password kept only on this computer.</translation>
    </message>
    <message>
        <source>DICOMweb (WADO-RS e QIDO-RS)</source>
        <translation>DICOMweb (WADO-RS and QIDO-RS)</translation>
    </message>
    <message>
        <source>URL DICOMweb:</source>
        <translation>DICOMweb URL:</translation>
    </message>
    <message>
        <source>Porta HTTP:</source>
        <translation>HTTP port:</translation>
    </message>
    <message>
        <source>Porta HTTP do servidor web do PACS (não é a porta DIMSE)</source>
        <translation>HTTP port of the PACS&apos;s web server (not the DIMSE port)</translation>
    </message>
    <message>
        <source>Outro</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Preencher pelo PACS:</source>
        <translation>Fill in for the PACS:</translation>
    </message>
    <message>
        <source>Nenhuma</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Usuário e senha</source>
        <translation>User name and password</translation>
    </message>
    <message>
        <source>Token (Bearer)</source>
        <translation>Token (Bearer)</translation>
    </message>
    <message>
        <source>Autenticação:</source>
        <translation>Authentication:</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Senha:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Token:</source>
        <translation>Token:</translation>
    </message>
    <message>
        <source>Downloads em paralelo:</source>
        <translation>Parallel downloads:</translation>
    </message>
    <message>
        <source>Com &quot;Baixar por: WADO-RS&quot;, a busca deste servidor vai por QIDO-RS e o download por WADO-RS. A senha e o token ficam guardados só neste computador.</source>
        <translation>With &quot;Download by: WADO-RS&quot;, this server is searched by QIDO-RS and downloaded by WADO-RS. The password and the token are kept only on this computer.</translation>
    </message>
    <message>
        <source>Testar DICOMweb</source>
        <translation>Test DICOMweb</translation>
    </message>
    <message>
        <source>Testando...</source>
        <translation>Testing...</translation>
    </message>
    <message>
        <source>Caminho do WADO:</source>
        <translation>WADO path:</translation>
    </message>
    <message>
        <source>Porta do WADO:</source>
        <translation>WADO port:</translation>
    </message>
    <message>
        <source>Criptografia:</source>
        <translation>Encryption:</translation>
    </message>
    <message>
        <source>Usuário HTTP:</source>
        <translation>HTTP user name:</translation>
    </message>
    <message>
        <source>Senha HTTP:</source>
        <translation>HTTP password:</translation>
    </message>
</context>
<context>
    <name>qd::app::PaneContextMenu</name>
    <message>
        <source>Comprimento (d)</source>
        <translation>Length (d)</translation>
    </message>
    <message>
        <source>Comprimento livre (desenhe a linha ou curva)</source>
        <translation>Free length (draw the line or curve)</translation>
    </message>
    <message>
        <source>Ângulo</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Ângulo Cobb</source>
        <translation>Cobb angle</translation>
    </message>
    <message>
        <source>Bidirecional</source>
        <translation>Bidirectional</translation>
    </message>
    <message>
        <source>TA-GT medidas perpendiculares</source>
        <translation>TT-TG perpendicular measurements</translation>
    </message>
    <message>
        <source>Seta direta (q)</source>
        <translation>Straight arrow (q)</translation>
    </message>
    <message>
        <source>Anotação</source>
        <translation>Annotation</translation>
    </message>
    <message>
        <source>Retângulo</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Círculo</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>Elipse (e)</source>
        <translation>Ellipse (e)</translation>
    </message>
    <message>
        <source>Ellipse Angle ROI</source>
        <translation>Ellipse Angle ROI</translation>
    </message>
    <message>
        <source>ROI livre</source>
        <translation>Freehand ROI</translation>
    </message>
    <message>
        <source>ROI polígono</source>
        <translation>Polygon ROI</translation>
    </message>
    <message>
        <source>Rotular a coluna</source>
        <translation>Label the spine</translation>
    </message>
    <message>
        <source>Região 3D</source>
        <translation>3D region</translation>
    </message>
    <message>
        <source>Nódulo (1 clique)</source>
        <translation>Nodule (1 click)</translation>
    </message>
    <message>
        <source>Contraste</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Rolar</source>
        <translation>Scroll</translation>
    </message>
    <message>
        <source>Mover</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Aumentar</source>
        <translation>Magnify</translation>
    </message>
    <message>
        <source>Rotacionar</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Apagar o último ponto	%1</source>
        <translation>Delete the last point	%1</translation>
    </message>
    <message>
        <source>Apagar todos os pontos</source>
        <translation>Delete all points</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Apagar esta medida?</source>
        <translation>Delete this measurement?</translation>
    </message>
    <message>
        <source>Apagar esta medida (%1)?</source>
        <translation>Delete this measurement (%1)?</translation>
    </message>
    <message>
        <source>Mais opções</source>
        <translation>More options</translation>
    </message>
    <message>
        <source>Enviar para o laudo</source>
        <translation>Send to the report</translation>
    </message>
    <message>
        <source>Abre o laudo com esta medida como frase para conferir e inserir</source>
        <translation>Opens the report with this measurement as a sentence to check and insert</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Medida apagada · %1 desfaz</source>
        <translation>Measurement deleted · %1 undoes</translation>
    </message>
    <message>
        <source>Séries</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>(sem descrição)</source>
        <translation>(no description)</translation>
    </message>
    <message>
        <source>%1  ·  Série %2 | %3 | %4 img</source>
        <translation>%1  ·  Series %2 | %3 | %4 img</translation>
    </message>
    <message>
        <source>Colar medição</source>
        <translation>Paste measurement</translation>
    </message>
    <message>
        <source>Copiar imagem</source>
        <translation>Copy image</translation>
    </message>
    <message>
        <source>Adicionar ao laudo em PDF</source>
        <translation>Add to the PDF report</translation>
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
        <translation>Layout</translation>
    </message>
    <message>
        <source>Apagar medidas desta imagem</source>
        <translation>Delete this image&apos;s measurements</translation>
    </message>
    <message>
        <source>Pôr ponto aqui (contorno)</source>
        <translation>Put a point here (contour)</translation>
    </message>
    <message>
        <source>Põe um ponto no contorno, no lugar do clique; a forma não muda até você arrastá-lo</source>
        <translation>Puts a point on the contour where you clicked; the shape does not change until you drag it</translation>
    </message>
    <message>
        <source>Apagar ponto (contorno)</source>
        <translation>Delete point (contour)</translation>
    </message>
    <message>
        <source>Tira este ponto do contorno (fica com pelo menos 3); Desfazer traz de volta</source>
        <translation>Takes this point off the contour (at least 3 stay); Undo brings it back</translation>
    </message>
    <message>
        <source>Apagar a curva (MPR curvo)</source>
        <translation>Delete the curve (curved MPR)</translation>
    </message>
    <message>
        <source>Desfazer (medida ou processamento)	%1</source>
        <translation>Undo (measurement or processing)	%1</translation>
    </message>
    <message>
        <source>Nada para desfazer nesta série</source>
        <translation>Nothing to undo in this series</translation>
    </message>
    <message>
        <source>Fechar quadro</source>
        <translation>Close frame</translation>
    </message>
    <message>
        <source>Mais</source>
        <translation>More</translation>
    </message>
</context>
<context>
    <name>qd::app::PaneLoadCover</name>
    <message>
        <source>Imagem %1 sem dados; mostrando a %2</source>
        <translation>Image %1 has no data; showing image %2</translation>
    </message>
    <message>
        <source>Imagem %1 carregando; mostrando a %2</source>
        <translation>Image %1 loading; showing image %2</translation>
    </message>
    <message>
        <source>Carregando a série: %1 de %2 imagens (faltam %3)</source>
        <translation>Loading the series: %1 of %2 images (%3 to go)</translation>
    </message>
</context>
<context>
    <name>qd::app::PreferencesDialog</name>
    <message>
        <source>Preferências</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>As páginas de preferências ainda não estão disponíveis nesta versão do Orvane Pro.</source>
        <translation>The preference pages are not available yet in this version of Orvane Pro.</translation>
    </message>
</context>
<context>
    <name>qd::app::PreviewImage</name>
    <message>
        <source>Rolar a série (arrastar)</source>
        <translation>Scroll the series (drag)</translation>
    </message>
    <message>
        <source>Arraste ou use a roda para percorrer a série</source>
        <translation>Drag or use the wheel to browse the series</translation>
    </message>
    <message>
        <source>Mover a imagem (arrastar; também botão do meio)</source>
        <translation>Move the image (drag; also middle button)</translation>
    </message>
    <message>
        <source>Arraste para mover a imagem</source>
        <translation>Drag to move the image</translation>
    </message>
    <message>
        <source>Zoom (arrastar; também Ctrl+roda ou pinça)</source>
        <translation>Zoom (drag; also Ctrl+wheel or pinch)</translation>
    </message>
    <message>
        <source>Arraste para cima ou para baixo para ampliar</source>
        <translation>Drag up or down to zoom</translation>
    </message>
    <message>
        <source>Janela/nível (arrastar; também botão direito)</source>
        <translation>Window/level (drag; also right button)</translation>
    </message>
    <message>
        <source>Arraste: horizontal = largura, vertical = nível</source>
        <translation>Drag: horizontal = width, vertical = level</translation>
    </message>
    <message>
        <source>Distância</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Arraste de um ponto ao outro</source>
        <translation>Drag from one point to the other</translation>
    </message>
    <message>
        <source>ROI elíptica: área, média e desvio</source>
        <translation>Elliptical ROI: area, mean and deviation</translation>
    </message>
    <message>
        <source>Arraste para desenhar a elipse</source>
        <translation>Drag to draw the ellipse</translation>
    </message>
    <message>
        <source>Apagar as medidas e voltar o zoom e a janela</source>
        <translation>Clear the measurements and reset zoom and window</translation>
    </message>
    <message>
        <source>Área %1 cm²%2</source>
        <translation>Area %1 cm²%2</translation>
    </message>
    <message>
        <source>Média %1%2</source>
        <translation>Mean %1%2</translation>
    </message>
    <message>
        <source>DP %1</source>
        <translation>SD %1</translation>
    </message>
</context>
<context>
    <name>qd::app::ReadingQueue</name>
    <message>
        <source>Fila de leitura: de volta ao exame lido antes.</source>
        <translation>Reading queue: back to the exam read before.</translation>
    </message>
    <message>
        <source>Este é o primeiro exame da lista.</source>
        <translation>This is the first exam of the list.</translation>
    </message>
    <message>
        <source>Nada antes deste na lista, com o filtro de agora.</source>
        <translation>Nothing before this one in the list, with the current filter.</translation>
    </message>
    <message>
        <source>Fila de leitura: exame %1 de %2 da lista.</source>
        <translation>Reading queue: exam %1 of %2 in the list.</translation>
    </message>
    <message>
        <source>Fim da lista: nenhum exame sem laudo depois deste.</source>
        <translation>End of the list: no unreported exam after this one.</translation>
    </message>
    <message>
        <source>Conferindo no RIS...</source>
        <translation>Checking with the RIS...</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportBrandingDialog</name>
    <message>
        <source>Linha de assinatura no fim do laudo</source>
        <translation>Signature line at the end of the report</translation>
    </message>
    <message>
        <source>Modelo dos laudos em PDF</source>
        <translation>PDF report template</translation>
    </message>
    <message>
        <source>endereço · telefone</source>
        <translation>address · phone</translation>
    </message>
    <message>
        <source>site, e-mail ou outra linha no rodapé</source>
        <translation>website, e-mail or another footer line</translation>
    </message>
    <message>
        <source>Logo e dados da clínica no alto, assinatura do médico no fim e o rodapé, iguais em todos os laudos em PDF das ferramentas (laudo estruturado).</source>
        <translation>Clinic logo and details at the top, the physician&apos;s signature at the end and the footer, the same in every PDF report of the tools (structured report).</translation>
    </message>
    <message>
        <source>Clínica</source>
        <translation>Clinic</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Escolher...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>Tirar</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Médico</source>
        <translation>Physician</translation>
    </message>
    <message>
        <source>Rodapé</source>
        <translation>Footer</translation>
    </message>
    <message>
        <source>Como fica o alto da página:</source>
        <translation>How the top of the page looks:</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Logo da clínica</source>
        <translation>Clinic logo</translation>
    </message>
    <message>
        <source>Imagens (*.png *.jpg *.jpeg *.svg *.bmp)</source>
        <translation>Images (*.png *.jpg *.jpeg *.svg *.bmp)</translation>
    </message>
    <message>
        <source>(nome da clínica)</source>
        <translation>(clinic name)</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportDialog</name>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Gerar PDF</source>
        <translation>Make PDF</translation>
    </message>
    <message>
        <source>Aceitar o trecho</source>
        <translation>Accept the passage</translation>
    </message>
    <message>
        <source>Ir à próxima sugestão</source>
        <translation>Go to the next suggestion</translation>
    </message>
    <message>
        <source>Rejeitar o trecho</source>
        <translation>Reject the passage</translation>
    </message>
    <message>
        <source>Aceitar tudo</source>
        <translation>Accept all</translation>
    </message>
    <message>
        <source>O arquivo do laudo estava vazio: a última versão guardada foi aberta no editor, ainda não salva.</source>
        <translation>The report file was empty: the newest kept version was opened in the editor, not saved yet.</translation>
    </message>
    <message>
        <source>Laudo ilegível</source>
        <translation>Unreadable report</translation>
    </message>
    <message>
        <source>O arquivo do laudo existe mas não pôde ser lido. Ele foi preservado e nada será gravado sobre ele.</source>
        <translation>The report file exists but could not be read. It was preserved and nothing will be written over it.</translation>
    </message>
    <message>
        <source>Não foi possível ler o laudo salvo deste exame (%1). O arquivo foi preservado; este editor fica só para leitura.</source>
        <translation>The saved report of this exam (%1) could not be read. The file was preserved; this editor is read-only.</translation>
    </message>
    <message>
        <source>Paciente</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>Data de nascimento</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>ID do paciente</source>
        <translation>Patient ID</translation>
    </message>
    <message>
        <source>Número do acesso</source>
        <translation>Accession number</translation>
    </message>
    <message>
        <source>Data do exame</source>
        <translation>Exam date</translation>
    </message>
    <message>
        <source>Médico solicitante</source>
        <translation>Referring physician</translation>
    </message>
    <message>
        <source>Editor de Laudos</source>
        <translation>Report Editor</translation>
    </message>
    <message>
        <source>Este laudo tem alterações de %1 que não foram salvas. Recuperar essas alterações?</source>
        <translation>This report has changes from %1 that were not saved. Recover these changes?</translation>
    </message>
    <message>
        <source>Salvar o laudo (%1)</source>
        <translation>Save the report (%1)</translation>
    </message>
    <message>
        <source>Conferir</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Confere o laudo antes de assinar</source>
        <translation>Checks the report before signing</translation>
    </message>
    <message>
        <source>Conferir medidas</source>
        <translation>Check measurements</translation>
    </message>
    <message>
        <source>Compara as medidas do texto com as da imagem</source>
        <translation>Compares the text&apos;s measurements with the image&apos;s</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Versões salvas deste laudo</source>
        <translation>Saved versions of this report</translation>
    </message>
    <message>
        <source>Modelos</source>
        <translation>Templates</translation>
    </message>
    <message>
        <source>Modelos de laudo para este exame</source>
        <translation>Report templates for this exam</translation>
    </message>
    <message>
        <source>Sugeridos para este exame</source>
        <translation>Suggested for this exam</translation>
    </message>
    <message>
        <source>(sem nome)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>Nenhum modelo na biblioteca</source>
        <translation>No template in the library</translation>
    </message>
    <message>
        <source>Biblioteca de modelos…</source>
        <translation>Template library…</translation>
    </message>
    <message>
        <source>Tirar as marcas de conferir</source>
        <translation>Remove the check marks</translation>
    </message>
    <message>
        <source>Imagens</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Copiar laudo</source>
        <translation>Copy report</translation>
    </message>
    <message>
        <source>Copia o texto do laudo, do título à conclusão</source>
        <translation>Copies the report&apos;s text, from the title to the conclusion</translation>
    </message>
    <message>
        <source>Laudo copiado.</source>
        <translation>Report copied.</translation>
    </message>
    <message>
        <source>Copiar laudo e imagens</source>
        <translation>Copy report and images</translation>
    </message>
    <message>
        <source>Copia o texto e as imagens do laudo</source>
        <translation>Copies the report&apos;s text and images</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Salvar o laudo em PDF (%1)</source>
        <translation>Save the report as PDF (%1)</translation>
    </message>
    <message>
        <source>Aceitar todas as sugestões</source>
        <translation>Accept all suggestions</translation>
    </message>
    <message>
        <source>Relatório da IA</source>
        <translation>AI report</translation>
    </message>
    <message>
        <source>Abre o relatório de achados da IA deste exame</source>
        <translation>Opens the AI findings report of this exam</translation>
    </message>
    <message>
        <source>Laudo em PDF</source>
        <translation>Report PDF</translation>
    </message>
    <message>
        <source>Abre o laudo automático deste exame</source>
        <translation>Opens the automatic report of this exam</translation>
    </message>
    <message>
        <source>N</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Negrito</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Itálico</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>S</source>
        <translation>U</translation>
    </message>
    <message>
        <source>Sublinhado</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Lista com marcadores</source>
        <translation>Bulleted list</translation>
    </message>
    <message>
        <source>Medidas da tela</source>
        <translation>Screen measurements</translation>
    </message>
    <message>
        <source>Insere as medidas da imagem ativa como lista</source>
        <translation>Inserts the active image&apos;s measurements as a list</translation>
    </message>
    <message>
        <source>O laudo vai ficar bem menor que a versão salva. Salvar mesmo assim?</source>
        <translation>The report will be much shorter than the saved version. Save anyway?</translation>
    </message>
    <message>
        <source>Salvo: %1 palavras. Agora: %2. A versão salva continua no Histórico.</source>
        <translation>Saved: %1 words. Now: %2. The saved version stays in the History.</translation>
    </message>
    <message>
        <source>Salvar mesmo assim</source>
        <translation>Save anyway</translation>
    </message>
    <message>
        <source>O laudo salvo deste exame não pôde ser lido e foi preservado: nada é gravado sobre ele.</source>
        <translation>The saved report of this exam could not be read and was preserved: nothing is written over it.</translation>
    </message>
    <message>
        <source>Não foi possível salvar o laudo. O texto continua no editor e no rascunho de segurança.</source>
        <translation>The report could not be saved. The text stays in the editor and in the safety draft.</translation>
    </message>
    <message numerus="yes">
        <source>Salvo · Sovra aprendeu %n frase(s)</source>
        <translation>
            <numerusform>Saved · Sovra learned %n sentence</numerusform>
            <numerusform>Saved · Sovra learned %n sentences</numerusform>
        </translation>
    </message>
    <message>
        <source>Frases que você reescreveu viraram preferência de redação do Sovra (só para você). Ver ou apagar: Preferências › Automático › Ver correções aprendidas.</source>
        <translation>Sentences you rewrote became Sovra&apos;s writing preferences (for you only). To see or delete them: Preferences › Automatic › See learned corrections.</translation>
    </message>
    <message>
        <source>Salvar as alterações do laudo?</source>
        <translation>Save the report&apos;s changes?</translation>
    </message>
    <message>
        <source>Não foi possível salvar o laudo.</source>
        <translation>The report could not be saved.</translation>
    </message>
    <message>
        <source>O texto ficou no rascunho de segurança e volta quando o laudo for aberto de novo.</source>
        <translation>The text is in the safety draft and comes back when the report is opened again.</translation>
    </message>
    <message>
        <source>Nem o rascunho de segurança pôde ser gravado: descartar perde o texto desta tela.</source>
        <translation>Not even the safety draft could be written: discarding loses the text on this screen.</translation>
    </message>
    <message>
        <source>Versão restaurada no editor; ainda não foi salva.</source>
        <translation>Version restored in the editor; not saved yet.</translation>
    </message>
    <message numerus="yes">
        <source>%n imagem(ns) não pôde(puderam) ser gravada(s) na pasta do laudo: ela(s) fica(m) no texto só até fechar.</source>
        <translation>
            <numerusform>%n image could not be written to the report&apos;s folder: it stays in the text only until the window closes.</numerusform>
            <numerusform>%n images could not be written to the report&apos;s folder: they stay in the text only until the window closes.</numerusform>
        </translation>
    </message>
    <message>
        <source>↗ abrir imagem</source>
        <translation>↗ open image</translation>
    </message>
    <message>
        <source>A leitura em voz alta ainda não está disponível nesta versão.</source>
        <translation>Reading aloud is not available in this version yet.</translation>
    </message>
    <message>
        <source>%1 a conferir ✓</source>
        <translation>%1 to check ✓</translation>
    </message>
    <message>
        <source>1 trecho para conferir</source>
        <translation>1 passage to check</translation>
    </message>
    <message>
        <source>%1 trechos para conferir</source>
        <translation>%1 passages to check</translation>
    </message>
    <message numerus="yes">
        <source>Inserir as %n imagem(ns)-chave que vão com o laudo (marcadas com K; limite em Preferências › Medidas), como estão na tela.</source>
        <translation>
            <numerusform>Insert the %n key image that goes with the report (marked with K; limit in Preferences › Measurements), as it is on screen.</numerusform>
            <numerusform>Insert the %n key images that go with the report (marked with K; limit in Preferences › Measurements), as they are on screen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nenhuma imagem-chave para o laudo: marque o corte com K (com a seta ou a medida na tela) e ela entra aqui.</source>
        <translation>No key image for the report: mark the slice with K (with the arrow or the measurement on screen) and it comes in here.</translation>
    </message>
    <message>
        <source>Salvo</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Salvo neste computador</source>
        <translation>Saved on this computer</translation>
    </message>
    <message>
        <source>Erro ao salvar</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>Não foi possível salvar</source>
        <translation>Could not be saved</translation>
    </message>
    <message>
        <source>Não salvo</source>
        <translation>Not saved</translation>
    </message>
    <message>
        <source>Alterações não salvas (o rascunho de segurança é gravado sozinho)</source>
        <translation>Unsaved changes (the safety draft is written by itself)</translation>
    </message>
    <message>
        <source>Laudo</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Nenhuma sugestão do Sovra para conferir</source>
        <translation>No Sovra suggestion to check</translation>
    </message>
    <message>
        <source>Ponha o cursor num trecho marcado (%1: próxima)</source>
        <translation>Put the cursor in a marked passage (%1: next)</translation>
    </message>
    <message>
        <source>Trecho aceito · faltam %1</source>
        <translation>Passage accepted · %1 left</translation>
    </message>
    <message>
        <source>Rascunho do Sovra conferido</source>
        <translation>Sovra&apos;s draft checked</translation>
    </message>
    <message>
        <source>Trecho rejeitado (%1 volta)</source>
        <translation>Passage rejected (%1 brings it back)</translation>
    </message>
    <message>
        <source>Todas as sugestões aceitas (%1 desfaz)</source>
        <translation>All suggestions accepted (%1 undoes)</translation>
    </message>
    <message numerus="yes">
        <source>Ferramentas: %n a conferir</source>
        <translation>
            <numerusform>Tools: %n to check</numerusform>
            <numerusform>Tools: %n to check</numerusform>
        </translation>
    </message>
    <message>
        <source>Clique para ver a lista ao lado do texto, com &quot;Ir&quot; em cada item. Não impede salvar, copiar nem gerar o PDF.</source>
        <translation>Click to see the list beside the text, with &quot;Go&quot; on each item. It does not keep you from saving, copying or making the PDF.</translation>
    </message>
    <message>
        <source>Laudo e 1 imagem copiados</source>
        <translation>Report and 1 image copied</translation>
    </message>
    <message>
        <source>Laudo e %1 imagens copiados</source>
        <translation>Report and %1 images copied</translation>
    </message>
    <message>
        <source>Laudo copiado (sem imagens)</source>
        <translation>Report copied (no images)</translation>
    </message>
    <message>
        <source>Copiando…</source>
        <translation>Copying…</translation>
    </message>
    <message>
        <source>Texto do laudo copiado</source>
        <translation>Report text copied</translation>
    </message>
    <message>
        <source>1 imagem não copiada: capturada fora do modo anônimo</source>
        <translation>1 image not copied: captured outside anonymous mode</translation>
    </message>
    <message>
        <source>%1 imagens não copiadas: capturadas fora do modo anônimo</source>
        <translation>%1 images not copied: captured outside anonymous mode</translation>
    </message>
    <message>
        <source>1 imagem não copiada no modo anônimo</source>
        <translation>1 image not copied in anonymous mode</translation>
    </message>
    <message>
        <source>%1 imagens não copiadas no modo anônimo</source>
        <translation>%1 images not copied in anonymous mode</translation>
    </message>
    <message>
        <source>Imagem omitida no modo anônimo</source>
        <translation>Image left out in anonymous mode</translation>
    </message>
    <message>
        <source>Salvar laudo em PDF</source>
        <translation>Save report as PDF</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>PDF salvo · 1 imagem omitida no modo anônimo</source>
        <translation>PDF saved · 1 image left out in anonymous mode</translation>
    </message>
    <message>
        <source>PDF salvo · %1 imagens omitidas no modo anônimo</source>
        <translation>PDF saved · %1 images left out in anonymous mode</translation>
    </message>
    <message>
        <source>Anexo: </source>
        <translation>Attachment: </translation>
    </message>
    <message>
        <source>%1 (PDF)</source>
        <translation>%1 (PDF)</translation>
    </message>
    <message>
        <source>Medidas → laudo</source>
        <translation>Measurements → report</translation>
    </message>
    <message>
        <source>Lista todas as medidas do exame como frases para conferir e inserir em &quot;Achados:&quot;</source>
        <translation>Lists all the exam&apos;s measurements as sentences to check and insert into &quot;Achados:&quot;</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportEditor</name>
    <message>
        <source>Este link aponta para um arquivo que não é anexo do laudo: não foi aberto.</source>
        <translation>This link points to a file that is not an attachment of the report: it was not opened.</translation>
    </message>
    <message>
        <source>Um achado por linha</source>
        <translation>One finding per line</translation>
    </message>
    <message>
        <source>Quebra a linha depois de cada frase no parágrafo do cursor (ou na seleção). O texto não muda; Desfazer volta.</source>
        <translation>Breaks the line after each sentence in the cursor&apos;s paragraph (or the selection). The text does not change; Undo goes back.</translation>
    </message>
    <message>
        <source>Sugestão — conferir (Sovra).
%1 aceita o trecho · %2 rejeita · %3 próxima · %4 aceita tudo</source>
        <translation>Suggestion — check (Sovra).
%1 accepts the passage · %2 rejects · %3 next · %4 accepts all</translation>
    </message>
    <message>
        <source>Colar</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>O conteúdo colado é muito complexo. Cole como texto simples.</source>
        <translation>The pasted content is too complex. Paste it as plain text.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportHistoryPanel</name>
    <message>
        <source>&lt;b&gt;Histórico&lt;/b&gt;</source>
        <translation>&lt;b&gt;History&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Cada estado salvo do laudo, do mais novo ao mais antigo. Escolha um para comparar com o texto da tela; Restaurar põe a versão no editor sem salvar.</source>
        <translation>Every saved state of the report, newest first. Choose one to compare it with the text on screen; Restore puts the version in the editor without saving.</translation>
    </message>
    <message>
        <source>Fechar o histórico</source>
        <translation>Close the history</translation>
    </message>
    <message>
        <source>Restaurar no editor</source>
        <translation>Restore in the editor</translation>
    </message>
    <message>
        <source>Põe esta versão no editor. O texto atual fica guardado no histórico; nada é salvo até você salvar.</source>
        <translation>Puts this version in the editor. The current text is kept in the history; nothing is saved until you save.</translation>
    </message>
    <message>
        <source>Lendo as versões...</source>
        <translation>Reading the versions...</translation>
    </message>
    <message>
        <source> (atual)</source>
        <translation> (current)</translation>
    </message>
    <message numerus="yes">
        <source>%n palavra(s): %1</source>
        <translation>
            <numerusform>%n word: %1</numerusform>
            <numerusform>%n words: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Nenhuma versão salva ainda.</source>
        <translation>No saved version yet.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportImageActions</name>
    <message>
        <source>+ Laudo</source>
        <translation>+ Report</translation>
    </message>
    <message>
        <source>Adicionar esta imagem ao laudo em PDF</source>
        <translation>Add this image to the PDF report</translation>
    </message>
    <message>
        <source>A imagem é de outro exame — abra o laudo desse exame.</source>
        <translation>The image is from another exam — open that exam&apos;s report.</translation>
    </message>
    <message>
        <source>Série %1 · imagem %2</source>
        <translation>Series %1 · image %2</translation>
    </message>
    <message>
        <source>Imagem %1</source>
        <translation>Image %1</translation>
    </message>
    <message>
        <source>Imagem adicionada ao laudo em PDF</source>
        <translation>Image added to the PDF report</translation>
    </message>
    <message>
        <source>Laudos estruturados</source>
        <translation>Structured reports</translation>
    </message>
    <message>
        <source>Nenhuma ferramenta avançada rodou neste estudo</source>
        <translation>No advanced tool ran on this study</translation>
    </message>
    <message>
        <source>Imagem da tela para o laudo (PDF)...</source>
        <translation>Screen image for the report (PDF)...</translation>
    </message>
    <message>
        <source>Reconstrução 3D</source>
        <translation>3D reconstruction</translation>
    </message>
    <message>
        <source>Reconstrução tridimensional por renderização de volume a partir da série axial; imagem ilustrativa, a análise diagnóstica é feita nos cortes.</source>
        <translation>Three-dimensional reconstruction by volume rendering from the axial series; an illustrative image, the diagnostic reading is done on the slices.</translation>
    </message>
    <message>
        <source>Imagem do exame</source>
        <translation>Exam image</translation>
    </message>
    <message>
        <source>Imagem do quadro ativo, com as medidas e anotações à vista.</source>
        <translation>Image of the active frame, with its measurements and annotations in view.</translation>
    </message>
    <message>
        <source>Série: %1.</source>
        <translation>Series: %1.</translation>
    </message>
    <message>
        <source>Imagem do quadro na hora da análise</source>
        <translation>Image of the frame at the time of the analysis</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportMeasureCheck</name>
    <message>
        <source>&lt;b&gt;Medidas&lt;/b&gt;</source>
        <translation>&lt;b&gt;Measurements&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Confere as medidas citadas no texto com as feitas na imagem deste exame: o número (±1 mm ou 10%), o lado e o órgão, quando dá para saber. Sem nome na medida, o lado sai da posição na imagem. É uma sugestão para conferir: o texto nunca muda sozinho.</source>
        <translation>Checks the measurements cited in the text against those made on this exam&apos;s images: the number (±1 mm or 10%), the side and the organ, when they can be told. Without a name on the measurement, the side comes from its position in the image. It is a suggestion to check: the text never changes by itself.</translation>
    </message>
    <message>
        <source>Fechar a conferência</source>
        <translation>Close the check</translation>
    </message>
    <message>
        <source>Sugestão — conferir.</source>
        <translation>Suggestion — check.</translation>
    </message>
    <message numerus="yes">
        <source>&lt;b&gt;Medidas&lt;/b&gt; — %n aviso(s)</source>
        <translation>
            <numerusform>&lt;b&gt;Measurements&lt;/b&gt; — %n warning</numerusform>
            <numerusform>&lt;b&gt;Measurements&lt;/b&gt; — %n warnings</numerusform>
        </translation>
    </message>
    <message>
        <source>Nenhuma medida feita na imagem deste exame para conferir.</source>
        <translation>No measurement made on this exam&apos;s images to check.</translation>
    </message>
    <message>
        <source>Clique para ir ao trecho do texto. O texto não muda: você decide.</source>
        <translation>Click to go to the passage of the text. The text does not change: you decide.</translation>
    </message>
    <message>
        <source>Clique para abrir a medida na imagem e ir ao trecho do texto. O texto não muda: você decide.</source>
        <translation>Click to open the measurement on the image and go to the passage of the text. The text does not change: you decide.</translation>
    </message>
    <message>
        <source>O texto não cita medidas para conferir.</source>
        <translation>The text cites no measurements to check.</translation>
    </message>
    <message>
        <source>As medidas do texto conferem com a imagem.</source>
        <translation>The text&apos;s measurements agree with the image.</translation>
    </message>
    <message>
        <source>Na imagem, fora do texto:</source>
        <translation>On the image, not in the text:</translation>
    </message>
    <message>
        <source>Medida feita na imagem que o laudo não cita. Clique para abrir na imagem.</source>
        <translation>Measurement made on the image that the report does not cite. Click to open it on the image.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportPdfChoicesDialog</name>
    <message>
        <source>Imagem</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>não informado</source>
        <translation>not stated</translation>
    </message>
    <message>
        <source>ausente</source>
        <translation>absent</translation>
    </message>
    <message>
        <source>presente</source>
        <translation>present</translation>
    </message>
    <message>
        <source>Gerar PDF</source>
        <translation>Create PDF</translation>
    </message>
    <message>
        <source>Imagens no PDF (opcional)</source>
        <translation>Images in the PDF (optional)</translation>
    </message>
    <message>
        <source>Adicionar quadro atual</source>
        <translation>Add current frame</translation>
    </message>
    <message>
        <source>Adicionar arquivo de imagem…</source>
        <translation>Add image file…</translation>
    </message>
    <message>
        <source>Remover</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Incluir nome do paciente (nos dados de identificação)</source>
        <translation>Include the patient&apos;s name (in the identification data)</translation>
    </message>
    <message>
        <source>Médico</source>
        <translation>Physician</translation>
    </message>
    <message>
        <source>Mastectomia %1</source>
        <translation>Mastectomy %1</translation>
    </message>
    <message>
        <source>Mamas</source>
        <translation>Breasts</translation>
    </message>
    <message>
        <source>Linfonodomegalia axilar D</source>
        <translation>Enlarged axillary lymph nodes R</translation>
    </message>
    <message>
        <source>Linfonodomegalia axilar E</source>
        <translation>Enlarged axillary lymph nodes L</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>O quadro ativo não mostra este exame.</source>
        <translation>The active frame does not show this exam.</translation>
    </message>
    <message>
        <source>Quadro atual</source>
        <translation>Current frame</translation>
    </message>
    <message>
        <source>Imagem para o PDF</source>
        <translation>Image for the PDF</translation>
    </message>
    <message>
        <source>Imagens (*.png *.jpg *.jpeg *.bmp *.tif *.tiff)</source>
        <translation>Images (*.png *.jpg *.jpeg *.bmp *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Não foi possível abrir essa imagem.</source>
        <translation>Could not open that image.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportRoom</name>
    <message>
        <source>Abra um estudo para escrever o laudo.</source>
        <translation>Open a study to write its report.</translation>
    </message>
    <message>
        <source>Link não aberto: daqui só se abrem imagens do visualizador web.</source>
        <translation>Link not opened: only web viewer images open from here.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportTemplateDialog</name>
    <message>
        <source>Modelos de laudo</source>
        <translation>Report templates</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Modalidade</source>
        <translation>Modality</translation>
    </message>
    <message>
        <source>Palavras da descrição do exame que chamam este modelo, separadas por vírgula; com &quot;-&quot; na frente, excluem.</source>
        <translation>Words of the exam description that call this template, separated by commas; with &quot;-&quot; in front, they exclude it.</translation>
    </message>
    <message>
        <source>Palavras-chave</source>
        <translation>Keywords</translation>
    </message>
    <message>
        <source>Descrições de exame para as quais este modelo vem sempre primeiro, separadas por &quot;;&quot;.</source>
        <translation>Exam descriptions for which this template always comes first, separated by &quot;;&quot;.</translation>
    </message>
    <message>
        <source>Exames</source>
        <translation>Exams</translation>
    </message>
    <message>
        <source>Texto</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Novo</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Novo modelo</source>
        <translation>New template</translation>
    </message>
    <message>
        <source>Duplicar</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source> (cópia)</source>
        <translation> (copy)</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Importar...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Importar modelos</source>
        <translation>Import templates</translation>
    </message>
    <message>
        <source>Modelos (*.docx *.txt *.md *.json)</source>
        <translation>Templates (*.docx *.txt *.md *.json)</translation>
    </message>
    <message>
        <source>Exportar...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Exportar modelo</source>
        <translation>Export template</translation>
    </message>
    <message>
        <source>Word (*.docx);;Texto (*.txt)</source>
        <translation>Word (*.docx);;Text (*.txt)</translation>
    </message>
    <message>
        <source>Todos os modelos (.json)...</source>
        <translation>All templates (.json)...</translation>
    </message>
    <message>
        <source>Exportar a biblioteca</source>
        <translation>Export the library</translation>
    </message>
    <message>
        <source>Biblioteca (*.json)</source>
        <translation>Library (*.json)</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Nenhum modelo sugerido para este exame.</source>
        <translation>No template suggested for this exam.</translation>
    </message>
    <message>
        <source>Sugeridos para este exame: %1</source>
        <translation>Suggested for this exam: %1</translation>
    </message>
    <message>
        <source>Biblioteca salva.</source>
        <translation>Library saved.</translation>
    </message>
    <message>
        <source>Nenhum modelo novo no arquivo.</source>
        <translation>No new template in the file.</translation>
    </message>
    <message numerus="yes">
        <source>%n modelo(s) importado(s).</source>
        <translation>
            <numerusform>%n template imported.</numerusform>
            <numerusform>%n templates imported.</numerusform>
        </translation>
    </message>
    <message>
        <source>Modelo exportado.</source>
        <translation>Template exported.</translation>
    </message>
    <message>
        <source>Biblioteca exportada.</source>
        <translation>Library exported.</translation>
    </message>
</context>
<context>
    <name>qd::app::ReportVerifierPanel</name>
    <message>
        <source>&lt;b&gt;Conferir&lt;/b&gt;</source>
        <translation>&lt;b&gt;Check&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Conferência do laudo: exame e paciente certos, lado direito/esquerdo (texto, pedido, título e lado da medida no paciente), números x medidas da imagem, achado crítico sem comunicação, seções vazias, RADS x formulários e rascunho que sobrou. Só aponta: o texto nunca muda sozinho e você sempre pode seguir.</source>
        <translation>Report check: right exam and patient, right/left side (text, order, title and the measurement&apos;s side on the patient), numbers x image measurements, critical finding without communication, empty sections, RADS x forms and leftover draft. It only points: the text never changes by itself and you can always go on.</translation>
    </message>
    <message>
        <source>Conferir de novo</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>Fechar a conferência</source>
        <translation>Close the check</translation>
    </message>
    <message>
        <source>Segue com o laudo como está. Os avisos são só para conferir.</source>
        <translation>Goes on with the report as it is. The warnings are only to check.</translation>
    </message>
    <message>
        <source>Ou corrija e clique de novo.</source>
        <translation>Or correct it and click again.</translation>
    </message>
    <message>
        <source>Sugestão — conferir.</source>
        <translation>Suggestion — check.</translation>
    </message>
    <message>
        <source>Botão direito no painel: estruturas que você sempre cita neste tipo de exame.</source>
        <translation>Right-click the panel: structures you always cite in this kind of exam.</translation>
    </message>
    <message>
        <source>Aviso, não bloqueio: o laudo já foi copiado. Clique em Conferir para ver a lista. Sugestão — conferir.</source>
        <translation>A notice, not a block: the report was already copied. Click Check to see the list. Suggestion — check.</translation>
    </message>
    <message>
        <source>Conferir</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Abre a lista de pontos para conferir ao lado do texto</source>
        <translation>Opens the list of points to check beside the text</translation>
    </message>
    <message>
        <source>Fechar o aviso</source>
        <translation>Close the notice</translation>
    </message>
    <message>
        <source>Clique para abrir a medida na imagem.</source>
        <translation>Click to open the measurement on the image.</translation>
    </message>
    <message>
        <source>Clique para ir ao trecho.</source>
        <translation>Click to go to the passage.</translation>
    </message>
    <message>
        <source>Ir para</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Este aviso vale para o laudo todo; não há trecho para ir</source>
        <translation>This warning is about the whole report; there is no passage to go to</translation>
    </message>
    <message>
        <source>Abre o registro da comunicação do achado crítico</source>
        <translation>Opens the record of the critical finding&apos;s communication</translation>
    </message>
    <message>
        <source>Vai ao trecho e abre a medida na imagem</source>
        <translation>Goes to the passage and opens the measurement on the image</translation>
    </message>
    <message>
        <source>Vai ao trecho no texto</source>
        <translation>Goes to the passage in the text</translation>
    </message>
    <message>
        <source>Ignorar</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>Tira este aviso da lista enquanto o laudo estiver aberto. O texto não muda.</source>
        <translation>Removes this warning from the list while the report is open. The text does not change.</translation>
    </message>
    <message numerus="yes">
        <source>e mais %n aviso(s) (corrija estes e revise de novo)</source>
        <translation>
            <numerusform>and %n more warning (correct these and check again)</numerusform>
            <numerusform>and %n more warnings (correct these and check again)</numerusform>
        </translation>
    </message>
    <message>
        <source>Nada a apontar.</source>
        <translation>Nothing to point out.</translation>
    </message>
    <message numerus="yes">
        <source>&lt;b&gt;Conferir&lt;/b&gt; — %n aviso(s)</source>
        <translation>
            <numerusform>&lt;b&gt;Check&lt;/b&gt; — %n warning</numerusform>
            <numerusform>&lt;b&gt;Check&lt;/b&gt; — %n warnings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>&lt;b&gt;Conferir&lt;/b&gt; — %n pendência(s)</source>
        <translation>
            <numerusform>&lt;b&gt;Check&lt;/b&gt; — %n pending point</numerusform>
            <numerusform>&lt;b&gt;Check&lt;/b&gt; — %n pending points</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Ferramentas com sugestão — conferir (%n):</source>
        <translation>
            <numerusform>Tools with a suggestion — check (%n):</numerusform>
            <numerusform>Tools with suggestions — check (%n):</numerusform>
        </translation>
    </message>
    <message>
        <source>Resultados das ferramentas deste exame que ainda estão como sugestão — conferir. &quot;Ir&quot; leva à ferramenta, ao quadro ou ao corte. Nada é enviado nem alterado sozinho.</source>
        <translation>Results of this exam&apos;s tools that are still suggestions — check. &quot;Go&quot; takes you to the tool, the frame or the slice. Nothing is sent or changed by itself.</translation>
    </message>
    <message>
        <source>Ir</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>Abre a ferramenta no visualizador, no quadro e no corte do resultado</source>
        <translation>Opens the tool in the viewer, in the frame and at the slice of the result</translation>
    </message>
    <message>
        <source>Sem lugar para ir agora: abra a ferramenta no exame do laudo</source>
        <translation>Nowhere to go now: open the tool on the report&apos;s exam</translation>
    </message>
    <message>
        <source>Tira este item da lista enquanto o laudo estiver aberto. Nada muda na ferramenta.</source>
        <translation>Removes this item from the list while the report is open. Nothing changes in the tool.</translation>
    </message>
    <message numerus="yes">
        <source>e mais %n nas ferramentas</source>
        <translation>
            <numerusform>and %n more in the tools</numerusform>
            <numerusform>and %n more in the tools</numerusform>
        </translation>
    </message>
    <message>
        <source>Habituais não citados: %1</source>
        <translation>Usual structures not cited: %1</translation>
    </message>
    <message>
        <source>Habituais: todos citados.</source>
        <translation>Usual structures: all cited.</translation>
    </message>
    <message>
        <source>Estruturas que você costuma citar neste exame e que o texto não menciona (acento, maiúsculas, plural e sinônimos não importam; &quot;sem alterações&quot; sozinho não conta). Sugestão — conferir: o texto não muda e nada impede de seguir.</source>
        <translation>Structures you usually cite in this exam that the text does not mention (accents, capitals, plurals and synonyms do not matter; &quot;sem alterações&quot; alone does not count). Suggestion — check: the text does not change and nothing keeps you from going on.</translation>
    </message>
    <message>
        <source>Todas as estruturas da sua lista deste exame aparecem no texto.</source>
        <translation>Every structure of your list for this exam appears in the text.</translation>
    </message>
    <message>
        <source>Editar lista</source>
        <translation>Edit list</translation>
    </message>
    <message>
        <source>Escolha as estruturas que você sempre cita neste tipo de exame e os sinônimos. Vale para os próximos laudos; o texto não muda.</source>
        <translation>Choose the structures you always cite in this kind of exam, and their synonyms. It applies to the next reports; the text does not change.</translation>
    </message>
    <message>
        <source>Estruturas habituais deste exame…</source>
        <translation>Usual structures of this exam…</translation>
    </message>
    <message>
        <source> mesmo assim</source>
        <translation> anyway</translation>
    </message>
    <message numerus="yes">
        <source>%n ponto(s) para conferir.</source>
        <translation>
            <numerusform>%n point to check.</numerusform>
            <numerusform>%n points to check.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qd::app::RisDownloads</name>
    <message>
        <source>Baixando o exame do RIS: %1 de %2 MB</source>
        <translation>Downloading the exam from the RIS: %1 of %2 MB</translation>
    </message>
    <message>
        <source>Baixando o exame do RIS: %1 MB</source>
        <translation>Downloading the exam from the RIS: %1 MB</translation>
    </message>
    <message>
        <source>O exame chegou incompleto; baixando de novo...</source>
        <translation>The exam arrived incomplete; downloading again...</translation>
    </message>
    <message>
        <source>O RIS mandou o exame incompleto; baixando pelo PACS da clínica...</source>
        <translation>The RIS sent the exam incomplete; downloading from the clinic&apos;s PACS...</translation>
    </message>
    <message>
        <source>O RIS mandou o exame incompleto duas vezes (o arquivo chegou cortado). Abra de novo pelo RIS em alguns minutos; se continuar, o problema está no envio do RIS.</source>
        <translation>The RIS sent the exam incomplete twice (the file arrived cut off). Open it again from the RIS in a few minutes; if it goes on, the problem is in the RIS&apos;s sending.</translation>
    </message>
    <message>
        <source>O RIS mandou outra coisa no lugar do exame (não é um arquivo zip). Abra de novo pelo RIS; se continuar, o problema está no RIS.</source>
        <translation>The RIS sent something else instead of the exam (not a zip file). Open it again from the RIS; if it goes on, the problem is in the RIS.</translation>
    </message>
</context>
<context>
    <name>qd::app::SeriesGrid</name>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Selecionar série</source>
        <translation>Select series</translation>
    </message>
</context>
<context>
    <name>qd::app::StartupSplash</name>
    <message>
        <source>Preparando o desenho das imagens…</source>
        <translation>Preparing image drawing…</translation>
    </message>
    <message>
        <source>Abrindo a janela…</source>
        <translation>Opening the window…</translation>
    </message>
    <message>
        <source>versão %1</source>
        <translation>version %1</translation>
    </message>
</context>
<context>
    <name>qd::app::StatusCard</name>
    <message>
        <source>Importando estudo para a biblioteca local...</source>
        <translation>Importing study into the local library...</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>%1% pronto, faltam %2%</source>
        <translation>%1% done, %2% to go</translation>
    </message>
    <message>
        <source>Clique para abrir</source>
        <translation>Click to open</translation>
    </message>
</context>
<context>
    <name>qd::app::StudyCardLabel</name>
    <message>
        <source>Recolher ou mostrar as séries do estudo</source>
        <translation>Collapse or show the series of the study</translation>
    </message>
</context>
<context>
    <name>qd::app::StudyPreview</name>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Fechar prévia (Esc)</source>
        <translation>Close preview (Esc)</translation>
    </message>
    <message>
        <source>Série %1</source>
        <translation>Series %1</translation>
    </message>
    <message>
        <source>Prévia indisponível para este estudo.</source>
        <translation>No preview for this study.</translation>
    </message>
    <message>
        <source>Redimensionar prévia</source>
        <translation>Resize preview</translation>
    </message>
    <message>
        <source>Redimensionar mini visualizador</source>
        <translation>Resize mini viewer</translation>
    </message>
</context>
<context>
    <name>qd::app::TagBrowserDialog</name>
    <message>
        <source>Tags DICOM</source>
        <translation>DICOM tags</translation>
    </message>
    <message>
        <source>Imagem:</source>
        <translation>Image:</translation>
    </message>
    <message>
        <source> de %1</source>
        <translation> of %1</translation>
    </message>
    <message>
        <source>Buscar por tag, nome ou valor (ex.: 0018,0050, KVP, Manufacturer)</source>
        <translation>Search by tag, name or value (e.g. 0018,0050, KVP, Manufacturer)</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>VR</source>
        <translation>VR</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Copiar selecionadas</source>
        <translation>Copy selected</translation>
    </message>
    <message>
        <source>área de transferência</source>
        <translation>clipboard</translation>
    </message>
    <message numerus="yes">
        <source>%n linha(s) de tags DICOM</source>
        <translation>
            <numerusform>%n line of DICOM tags</numerusform>
            <numerusform>%n lines of DICOM tags</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qd::app::ToolsBar</name>
    <message>
        <source>Botão tirado da barra (continua nos menus). &quot;Adicionar ferramentas&quot; põe de volta.</source>
        <translation>Button taken off the bar (still in the menus). &quot;Add tools&quot; puts it back.</translation>
    </message>
    <message>
        <source>A barra voltou ao original: os botões de fábrica, nos grupos e na ordem de fábrica; os outros ficam no +.</source>
        <translation>The bar is back to the original: the factory buttons, in the factory groups and order; the others stay in the +.</translation>
    </message>
    <message>
        <source>A barra voltou à ordem original.</source>
        <translation>The bar is back in its original order.</translation>
    </message>
    <message>
        <source>Botão acrescentado no fim da barra: arraste para onde quiser.</source>
        <translation>Button added at the end of the bar: drag it wherever you like.</translation>
    </message>
    <message>
        <source>Tirados da barra</source>
        <translation>Taken off the bar</translation>
    </message>
    <message>
        <source>Outras ferramentas</source>
        <translation>Other tools</translation>
    </message>
    <message>
        <source>(nenhum botão tirado)</source>
        <translation>(no button taken off)</translation>
    </message>
    <message>
        <source>Organizar a barra: arraste cada botão para onde quiser; o × vermelho tira o botão.</source>
        <translation>Arrange the bar: drag each button wherever you like; the red × takes the button off.</translation>
    </message>
    <message>
        <source>Adicionar ferramentas</source>
        <translation>Add tools</translation>
    </message>
    <message>
        <source>Ordem original</source>
        <translation>Original order</translation>
    </message>
    <message>
        <source>Só a ordem de fábrica; os botões tirados continuam fora</source>
        <translation>Only the factory order; the buttons taken off stay off</translation>
    </message>
    <message>
        <source>Voltar ao original</source>
        <translation>Back to the original</translation>
    </message>
    <message>
        <source>A barra de fábrica: os botões tirados voltam, os acrescentados saem e os de fora da base voltam ao +</source>
        <translation>The factory bar: buttons taken off come back, added ones go and those outside the base go back to the +</translation>
    </message>
    <message>
        <source>Concluir</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Tirar da barra</source>
        <translation>Take off the bar</translation>
    </message>
    <message>
        <source>Cada botão fica no seu grupo.</source>
        <translation>Each button stays in its group.</translation>
    </message>
</context>
<context>
    <name>qd::app::Volume3dActions</name>
    <message>
        <source>Angio-TC: %1 ml de vasos em %2 peças (contraste médio %3 HU).</source>
        <translation>CT angiography: %1 ml of vessels in %2 pieces (mean contrast %3 HU).</translation>
    </message>
    <message>
        <source>Subtração: %1 ml de vasos em %2 peças; séries alinhadas com deslocamento de %3 mm (osso coincidente %4%).</source>
        <translation>Subtraction: %1 ml of vessels in %2 pieces; series aligned with a shift of %3 mm (bone matching %4%).</translation>
    </message>
    <message>
        <source> Veias: %1 ml tirados com a fase venosa.</source>
        <translation> Veins: %1 ml removed with the venous phase.</translation>
    </message>
    <message>
        <source>Osso</source>
        <translation>Bone</translation>
    </message>
    <message>
        <source>Pele</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>Angio (contraste)</source>
        <translation>Angio (contrast)</translation>
    </message>
    <message>
        <source>Pulmão</source>
        <translation>Lung</translation>
    </message>
    <message>
        <source>MIP 3D</source>
        <translation>3D MIP</translation>
    </message>
    <message>
        <source>Cinematic Osso</source>
        <translation>Cinematic Bone</translation>
    </message>
    <message>
        <source>Cinematic Angio</source>
        <translation>Cinematic Angio</translation>
    </message>
    <message>
        <source>Cinematic Pele</source>
        <translation>Cinematic Skin</translation>
    </message>
    <message>
        <source>Cinematic Anatomia</source>
        <translation>Cinematic Anatomy</translation>
    </message>
    <message>
        <source>Cinematic Pulmão</source>
        <translation>Cinematic Lung</translation>
    </message>
    <message>
        <source>Cinematic Cardíaco</source>
        <translation>Cinematic Cardiac</translation>
    </message>
    <message>
        <source>Ultrassom 3D: feto, pele (face e corpo)</source>
        <translation>3D ultrasound: fetus, skin (face and body)</translation>
    </message>
    <message>
        <source>Ultrassom 3D: feto, silhueta</source>
        <translation>3D ultrasound: fetus, silhouette</translation>
    </message>
    <message>
        <source>Ultrassom 3D: feto, esqueleto</source>
        <translation>3D ultrasound: fetus, skeleton</translation>
    </message>
    <message>
        <source>Só os vasos</source>
        <translation>Vessels only</translation>
    </message>
    <message>
        <source>Artérias com crânio translúcido</source>
        <translation>Arteries with a translucent skull</translation>
    </message>
    <message>
        <source>MIP sem osso</source>
        <translation>MIP without bone</translation>
    </message>
    <message>
        <source>Sem osso (coração e vasos, sem costelas, esterno e coluna)</source>
        <translation>Without bone (heart and vessels, no ribs, sternum or spine)</translation>
    </message>
    <message>
        <source>Só o osso</source>
        <translation>Bone only</translation>
    </message>
    <message>
        <source>Volume inteiro</source>
        <translation>Whole volume</translation>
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
        <translation>Left</translation>
    </message>
    <message>
        <source>Direita</source>
        <translation>Right</translation>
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
        <translation>3D ultrasound: smooth the speckle</translation>
    </message>
    <message>
        <source>TC: remover mesa, maca e talas</source>
        <translation>CT: remove table, stretcher and splints</translation>
    </message>
    <message>
        <source>Tira do 3D o que não é o paciente (mesa, colchão, talas, suporte de cabeça). Desligue se faltar alguma parte do corpo.</source>
        <translation>Takes out of the 3D what is not the patient (table, mattress, splints, head rest). Turn it off if part of the body is missing.</translation>
    </message>
    <message>
        <source>Iluminação cinematográfica (sombras e luz global)</source>
        <translation>Cinematic lighting (shadows and global light)</translation>
    </message>
    <message>
        <source>Apagar pontos fixados</source>
        <translation>Delete pinned points</translation>
    </message>
    <message>
        <source>Nenhum ponto fixado no 3D (use Fixar ponto na barra do 3D).</source>
        <translation>No pinned point in 3D (use Pin point on the 3D bar).</translation>
    </message>
    <message>
        <source>Apagar medidas do 3D</source>
        <translation>Delete 3D measurements</translation>
    </message>
    <message>
        <source>Nenhuma medida no 3D (use Medir ou Ângulo na barra do 3D).</source>
        <translation>No measurement in 3D (use Measure or Angle on the 3D bar).</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Delete</translation>
    </message>
    <message numerus="yes">
        <source>Apagar %n medida(s) do 3D?</source>
        <translation>
            <numerusform>Delete %n 3D measurement?</numerusform>
            <numerusform>Delete %n 3D measurements?</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Angio-TC: remover osso</source>
        <translation>CT angiography: remove bone</translation>
    </message>
    <message>
        <source>Subtrair a série sem contraste (crânio e pescoço)</source>
        <translation>Subtract the non-contrast series (head and neck)</translation>
    </message>
    <message>
        <source>Subtrair a sem contraste e tirar as veias (fase venosa)</source>
        <translation>Subtract the non-contrast series and remove the veins (venous phase)</translation>
    </message>
    <message>
        <source>Visão %1</source>
        <translation>%1 view</translation>
    </message>
    <message>
        <source>Editor de opacidade...</source>
        <translation>Opacity editor...</translation>
    </message>
    <message>
        <source>Abra o 3D primeiro (Alt+6 ou Alt+7).</source>
        <translation>Open the 3D first (Alt+6 or Alt+7).</translation>
    </message>
    <message>
        <source>Tesoura 3D (laço; Shift ao soltar mantém o de dentro)</source>
        <translation>3D scissors (lasso; Shift on release keeps the inside)</translation>
    </message>
    <message>
        <source>Desfazer último corte</source>
        <translation>Undo last cut</translation>
    </message>
    <message>
        <source>Restaurar volume (tirar cortes)</source>
        <translation>Restore volume (remove cuts)</translation>
    </message>
    <message>
        <source>Mostrar só a região 3D</source>
        <translation>Show the 3D region only</translation>
    </message>
    <message>
        <source>Separando vasos e osso...</source>
        <translation>Separating vessels and bone...</translation>
    </message>
    <message>
        <source>Faltou memória para separar vasos e osso. Feche outras séries e tente de novo.</source>
        <translation>Not enough memory to separate vessels and bone. Close other series and try again.</translation>
    </message>
    <message numerus="yes">
        <source>%n ponto(s) fixado(s) no 3D.</source>
        <translation>
            <numerusform>%n point pinned in 3D.</numerusform>
            <numerusform>%n points pinned in 3D.</numerusform>
        </translation>
    </message>
    <message>
        <source>Pontos fixados apagados.</source>
        <translation>Pinned points deleted.</translation>
    </message>
    <message>
        <source>Solte para aplicar</source>
        <translation>Release to apply</translation>
    </message>
    <message>
        <source>Desenhe o recorte</source>
        <translation>Draw the cut</translation>
    </message>
    <message>
        <source>Desfazer</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Refazer</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Fixar ponto: clique na estrutura do 3D; botão direito ou Ctrl/⌘ + clique na bolinha apaga. Para voltar a girar, use Girar.</source>
        <translation>Pin point: click the structure in 3D; right button or Ctrl/⌘ + click on the ball deletes it. To rotate again, use Rotate.</translation>
    </message>
    <message>
        <source>Girar</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Voltar para girar o 3D</source>
        <translation>Back to rotating the 3D</translation>
    </message>
    <message>
        <source>Mover</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Mover o 3D</source>
        <translation>Move the 3D</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Zoom no 3D: arraste com o botão apertado (para cima aproxima)</source>
        <translation>Zoom in 3D: drag with the button held (up zooms in)</translation>
    </message>
    <message>
        <source>Janela</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Janelamento</source>
        <translation>Windowing</translation>
    </message>
    <message>
        <source>Fixar ponto</source>
        <translation>Pin point</translation>
    </message>
    <message>
        <source>Clique numa estrutura do 3D para fixar uma bolinha verde nela: ela continua à vista ao trocar o preset, a janela ou os cortes (ex.: marcar a lesão no osso e vê-la nas partes moles). Apagar um ponto: botão direito, Ctrl/⌘ + clique ou Ctrl/⌘+X em cima dele. Apagar todos: Menu › Apagar pontos fixados.</source>
        <translation>Click a structure in 3D to pin a green ball on it: it stays in view when you change the preset, the window or the cuts (e.g. mark the lesion in the bone and see it in the soft tissue). Delete a point: right button, Ctrl/⌘ + click or Ctrl/⌘+X over it. Delete all: Menu › Delete pinned points.</translation>
    </message>
    <message>
        <source>Medir</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Comprimento no 3D (D): arraste de um ponto ao outro sobre a estrutura (mm do paciente). Apagar: botão direito num dos pontos; todas: Ctrl/⌘+D.</source>
        <translation>Length in 3D (D): drag from one point to the other over the structure (patient mm). Delete: right button on one of the points; all: Ctrl/⌘+D.</translation>
    </message>
    <message>
        <source>Comprimento no 3D: arraste de um ponto ao outro. Para voltar a girar, use Girar.</source>
        <translation>Length in 3D: drag from one point to the other. To rotate again, use Rotate.</translation>
    </message>
    <message>
        <source>Ângulo</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Ângulo no 3D: arraste do início até o vértice e clique no fim. Apagar: botão direito num dos pontos; todas: Ctrl/⌘+D.</source>
        <translation>Angle in 3D: drag from the start to the vertex and click the end. Delete: right button on one of the points; all: Ctrl/⌘+D.</translation>
    </message>
    <message>
        <source>Ângulo no 3D: arraste do início até o vértice e clique no fim. Para voltar a girar, use Girar.</source>
        <translation>Angle in 3D: drag from the start to the vertex and click the end. To rotate again, use Rotate.</translation>
    </message>
    <message>
        <source>Recortar</source>
        <translation>Cut</translation>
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
        <translation>L</translation>
    </message>
    <message>
        <source>LD</source>
        <translation>R</translation>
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
        <translation>Front view (anterior)</translation>
    </message>
    <message>
        <source>Vista posterior</source>
        <translation>Posterior view</translation>
    </message>
    <message>
        <source>Vista lateral esquerda</source>
        <translation>Left lateral view</translation>
    </message>
    <message>
        <source>Vista lateral direita</source>
        <translation>Right lateral view</translation>
    </message>
    <message>
        <source>Vista superior</source>
        <translation>Superior view</translation>
    </message>
    <message>
        <source>Vista inferior</source>
        <translation>Inferior view</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Abrir menu de renderização</source>
        <translation>Open the rendering menu</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Sair da reconstrução atual</source>
        <translation>Leave the current reconstruction</translation>
    </message>
    <message>
        <source>Cinematic</source>
        <translation>Cinematic</translation>
    </message>
    <message>
        <source>Opções cinematográficas do 3D</source>
        <translation>Cinematic options of the 3D</translation>
    </message>
    <message>
        <source>Painel de ajustes (luz, sombras, material)</source>
        <translation>Adjustment panel (light, shadows, material)</translation>
    </message>
    <message>
        <source>Presets cinematográficos</source>
        <translation>Cinematic presets</translation>
    </message>
    <message>
        <source>Ajustes ▾</source>
        <translation>Settings ▾</translation>
    </message>
    <message>
        <source>Ajustes do 3D: cinematográfico, painel de luz e sombras, predefinições, janela e o menu 3D completo</source>
        <translation>3D settings: cinematic, light and shadow panel, presets, window and the full 3D menu</translation>
    </message>
    <message>
        <source>Predefinições</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Arrastar com o mouse</source>
        <translation>Drag with the mouse</translation>
    </message>
    <message>
        <source>Janela (janelamento)</source>
        <translation>Window (windowing)</translation>
    </message>
    <message>
        <source>Enviar ao PACS</source>
        <translation>Send to PACS</translation>
    </message>
    <message>
        <source>Imagem do 3D</source>
        <translation>3D image</translation>
    </message>
    <message>
        <source>Cortar dentro</source>
        <translation>Cut inside</translation>
    </message>
    <message>
        <source>Remove a área desenhada</source>
        <translation>Removes the drawn area</translation>
    </message>
    <message>
        <source>Cortar fora</source>
        <translation>Cut outside</translation>
    </message>
    <message>
        <source>Preserva a área desenhada e remove o restante</source>
        <translation>Keeps the drawn area and removes the rest</translation>
    </message>
    <message>
        <source>Restaurar</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>3D cinematográfico: indisponível sem volume no 3D.</source>
        <translation>Cinematic 3D: unavailable without a volume in 3D.</translation>
    </message>
    <message>
        <source>3D cinematográfico (sombras e luz global). No MIP não tem efeito: vale ao trocar de predefinição.</source>
        <translation>Cinematic 3D (shadows and global light). No effect on MIP: it applies when you change the preset.</translation>
    </message>
    <message>
        <source>3D cinematográfico: liga e desliga a iluminação cinematográfica (sombras e luz global).</source>
        <translation>Cinematic 3D: turns the cinematic lighting (shadows and global light) on and off.</translation>
    </message>
</context>
<context>
    <name>qd::app::WadoDownload</name>
    <message>
        <source>Estudo ou endereço DICOMweb inválido.</source>
        <translation>Invalid study or DICOMweb address.</translation>
    </message>
    <message>
        <source>cancelado</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>metadados do estudo: %1</source>
        <translation>study metadata: %1</translation>
    </message>
    <message>
        <source>o PACS não listou nenhuma imagem do estudo</source>
        <translation>the PACS listed no image of the study</translation>
    </message>
    <message>
        <source>imagem %1: %2</source>
        <translation>image %1: %2</translation>
    </message>
    <message>
        <source>não foi possível gravar %1</source>
        <translation>%1 could not be written</translation>
    </message>
    <message>
        <source>imagem %1 não veio como DICOM</source>
        <translation>image %1 did not come as DICOM</translation>
    </message>
    <message>
        <source>download incompleto (%1 de %2)</source>
        <translation>incomplete download (%1 of %2)</translation>
    </message>
</context>
<context>
    <name>qd::app::examrefresh</name>
    <message>
        <source>+1 imagem nova</source>
        <translation>+1 new image</translation>
    </message>
    <message>
        <source>+%1 imagens novas</source>
        <translation>+%1 new images</translation>
    </message>
    <message>
        <source>+1 série nova</source>
        <translation>+1 new series</translation>
    </message>
    <message>
        <source>+%1 séries novas</source>
        <translation>+%1 new series</translation>
    </message>
    <message>
        <source>Exame completo</source>
        <translation>Exam complete</translation>
    </message>
    <message>
        <source>Sem PACS ou RIS para conferir este exame</source>
        <translation>No PACS or RIS to check this exam against</translation>
    </message>
    <message>
        <source>Não foi possível atualizar o exame</source>
        <translation>Could not update the exam</translation>
    </message>
</context>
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
<context>
    <name>qd::app::screen</name>
    <message>
        <source>Análise vascular</source>
        <translation>Vascular analysis</translation>
    </message>
    <message>
        <source>Angio-TC: MIP e 3D sem osso, vaso esticado e corte. A tela só existe depois de tirar o osso e achar os vasos: sem &quot;calcular ao abrir&quot;, fica o link na barra</source>
        <translation>CT angiography: bone-free MIP and 3D, stretched vessel and cross-section. The screen exists only after the bone is removed and the vessels are found: without &quot;compute on opening&quot;, the link stays on the bar</translation>
    </message>
    <message>
        <source>CardZ</source>
        <translation>CardZ</translation>
    </message>
    <message>
        <source>Angio-TC das coronárias: árvore 3D, vaso esticado, coração 3D e cálcio. A tela só existe depois da análise dos vasos: sem &quot;calcular ao abrir&quot;, fica o link na barra</source>
        <translation>Coronary CT angiography: 3D tree, stretched vessel, 3D heart and calcium. The screen exists only after the vessel analysis: without &quot;compute on opening&quot;, the link stays on the bar</translation>
    </message>
    <message>
        <source>PI-RADS</source>
        <translation>PI-RADS</translation>
    </message>
    <message>
        <source>RM de próstata: T2, DWI, ADC e DCE lado a lado e o mapa PI-RADS num quadro. Não calcula nada</source>
        <translation>Prostate MRI: T2, DWI, ADC and DCE side by side and the PI-RADS map in one pane. Computes nothing</translation>
    </message>
    <message>
        <source>Colonografia</source>
        <translation>Colonography</translation>
    </message>
    <message>
        <source>Colonografia por TC: supino e prono, endoscopia e cólon 3D. A tela só existe depois de separar o cólon: sem &quot;calcular ao abrir&quot;, fica o link na barra</source>
        <translation>CT colonography: supine and prone, endoscopy and 3D colon. The screen exists only after the colon is segmented: without &quot;compute on opening&quot;, the link stays on the bar</translation>
    </message>
    <message>
        <source>LungZ</source>
        <translation>LungZ</translation>
    </message>
    <message>
        <source>TC de tórax: axial com MIP fino, coronal, 3D e vias aéreas. Abre sem calcular; com &quot;calcular ao abrir&quot;, já procura os nódulos (sugestão — conferir)</source>
        <translation>Chest CT: axial with thin MIP, coronal, 3D and airways. Opens without computing; with &quot;compute on opening&quot;, it already looks for nodules (suggestion — verify)</translation>
    </message>
    <message>
        <source>Tipo de exame</source>
        <translation>Exam type</translation>
    </message>
    <message>
        <source>Preferências › Protocolos</source>
        <translation>Preferences › Protocols</translation>
    </message>
</context>
<context>
    <name>qd::app::status::MessagesWindow</name>
    <message>
        <source>Mensagens do processamento</source>
        <translation>Processing messages</translation>
    </message>
    <message>
        <source>Limpar</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>qd::platform::archive</name>
    <message>
        <source>o conteúdo passa do limite de %1 GB ou %2 itens; a extração foi interrompida</source>
        <translation>the content exceeds the limit of %1 GB or %2 items; extraction was stopped</translation>
    </message>
    <message>
        <source>o arquivo compactado não existe ou não pode ser lido</source>
        <translation>the archive does not exist or cannot be read</translation>
    </message>
    <message>
        <source>não foi possível preparar a pasta de destino</source>
        <translation>the destination folder could not be prepared</translation>
    </message>
    <message>
        <source>arquivo protegido por senha</source>
        <translation>password-protected archive</translation>
    </message>
    <message>
        <source>o extrator não terminou a tempo</source>
        <translation>the extractor did not finish in time</translation>
    </message>
    <message>
        <source>o arquivo compactado tem itens com caminho para fora da pasta e foi recusado</source>
        <translation>the archive has items with paths leading outside the folder and was refused</translation>
    </message>
    <message>
        <source>o arquivo compactado traz links ou arquivos especiais e foi recusado</source>
        <translation>the archive contains links or special files and was refused</translation>
    </message>
    <message>
        <source>não foi possível extrair (%1)</source>
        <translation>could not extract (%1)</translation>
    </message>
    <message>
        <source>nenhum extrator encontrado (instale o 7-Zip ou o WinRAR)</source>
        <translation>no extractor found (install 7-Zip or WinRAR)</translation>
    </message>
    <message>
        <source>o extrator terminou com erro</source>
        <translation>the extractor ended with an error</translation>
    </message>
    <message>
        <source>um nome dentro do arquivo compactado é longo demais para este disco</source>
        <translation>a name inside the archive is too long for this disk</translation>
    </message>
    <message>
        <source>não há espaço em disco para extrair</source>
        <translation>there is no disk space to extract</translation>
    </message>
    <message>
        <source>o disco da pasta de trabalho só permite leitura</source>
        <translation>the work folder&apos;s disk is read-only</translation>
    </message>
    <message>
        <source>sem permissão para gravar na pasta de trabalho</source>
        <translation>no permission to write to the work folder</translation>
    </message>
    <message>
        <source>erro de leitura ou gravação no disco</source>
        <translation>disk read or write error</translation>
    </message>
    <message>
        <source>o arquivo compactado está incompleto ou danificado</source>
        <translation>the archive is incomplete or damaged</translation>
    </message>
    <message>
        <source>o formato do arquivo compactado não foi reconhecido</source>
        <translation>the archive format was not recognized</translation>
    </message>
</context>
<context>
    <name>qd::secure</name>
    <message>
        <source>Não consegui guardar a senha no cofre do sistema; ela vale só até fechar o programa.</source>
        <translation>I could not keep the password in the system vault; it lasts only until the program closes.</translation>
    </message>
</context>
<context>
    <name>qd::secure::Session</name>
    <message>
        <source>A sessão expirou. Entre de novo com a sua conta.</source>
        <translation>The session expired. Sign in again with your account.</translation>
    </message>
    <message>
        <source>Endereço do servidor não configurado nesta versão.</source>
        <translation>Server address not configured in this version.</translation>
    </message>
    <message>
        <source>Não foi possível falar com o servidor da Brennic.</source>
        <translation>Could not reach the Brennic server.</translation>
    </message>
    <message>
        <source>Este computador foi desconectado da sua conta (a conta entrou em outro computador ou o acesso foi revogado). Entre de novo.</source>
        <translation>This computer was disconnected from your account (the account signed in on another computer or the access was revoked). Sign in again.</translation>
    </message>
    <message>
        <source>Esta versão do Orvane Pro não é mais aceita. Atualize o aplicativo.</source>
        <translation>This version of Orvane Pro is no longer accepted. Update the application.</translation>
    </message>
    <message>
        <source>Esta conta do RIS já está ligada a outro acesso do Orvane Pro. Uma conta do RIS só pode ter um dono; se isso está errado, fale com a Brennic.</source>
        <translation>This RIS account is already linked to another Orvane Pro access. A RIS account can have only one owner; if this is wrong, contact Brennic.</translation>
    </message>
    <message>
        <source>Só contas de médico do RIS podem ser ligadas pelo aplicativo. Entre com a sua conta de médico.</source>
        <translation>Only physician RIS accounts can be linked through the application. Sign in with your physician account.</translation>
    </message>
    <message>
        <source>Esta conta do RIS está desativada.</source>
        <translation>This RIS account is deactivated.</translation>
    </message>
    <message>
        <source>Você já tem o máximo de contas do RIS ligadas. Desconecte uma antes de ligar outra.</source>
        <translation>You already have the maximum number of linked RIS accounts. Disconnect one before linking another.</translation>
    </message>
    <message>
        <source>O pedido para ligar a conta do RIS venceu. Clique de novo em Conectar conta do RIS.</source>
        <translation>The request to link the RIS account expired. Click Connect RIS account again.</translation>
    </message>
    <message>
        <source>Cancelado. Nada foi ligado.</source>
        <translation>Cancelled. Nothing was linked.</translation>
    </message>
    <message>
        <source>O servidor respondeu sem a sessão. Tente de novo.</source>
        <translation>The server answered without the session. Try again.</translation>
    </message>
    <message>
        <source>Não consegui guardar a sessão no cofre do sistema.</source>
        <translation>I could not keep the session in the system vault.</translation>
    </message>
    <message>
        <source>Pode fechar esta aba.</source>
        <translation>You can close this tab.</translation>
    </message>
    <message>
        <source>Conta do RIS ligada</source>
        <translation>RIS account linked</translation>
    </message>
    <message>
        <source>Volte ao Orvane Pro: a conta já aparece em Contas do RIS.</source>
        <translation>Go back to Orvane Pro: the account already shows in RIS accounts.</translation>
    </message>
    <message>
        <source>Login concluído</source>
        <translation>Sign-in complete</translation>
    </message>
    <message>
        <source>Você já está conectado. Volte ao Orvane Pro para continuar.</source>
        <translation>You are signed in. Go back to Orvane Pro to continue.</translation>
    </message>
    <message>
        <source>Quase pronto</source>
        <translation>Almost done</translation>
    </message>
    <message>
        <source>Estamos terminando de ligar a conta. Volte ao Orvane Pro para continuar.</source>
        <translation>We are finishing linking the account. Go back to Orvane Pro to continue.</translation>
    </message>
    <message>
        <source>Estamos terminando de conectar. Volte ao Orvane Pro para continuar.</source>
        <translation>We are finishing signing you in. Go back to Orvane Pro to continue.</translation>
    </message>
    <message>
        <source>A conta do RIS não foi ligada</source>
        <translation>The RIS account was not linked</translation>
    </message>
    <message>
        <source>Volte ao Orvane Pro e tente de novo.</source>
        <translation>Go back to Orvane Pro and try again.</translation>
    </message>
    <message>
        <source>O login não foi concluído</source>
        <translation>The sign-in was not completed</translation>
    </message>
    <message>
        <source>Volte ao Orvane Pro e clique em Entrar de novo.</source>
        <translation>Go back to Orvane Pro and click Sign in again.</translation>
    </message>
    <message>
        <source>Não consegui abrir o navegador.</source>
        <translation>I could not open the browser.</translation>
    </message>
    <message>
        <source>Não consegui criar a chave deste computador.</source>
        <translation>I could not create this computer&apos;s key.</translation>
    </message>
    <message>
        <source>Não consegui abrir a porta local para o retorno do login.</source>
        <translation>I could not open the local port for the sign-in return.</translation>
    </message>
    <message>
        <source>O login foi cancelado no Orvane Pro.</source>
        <translation>The sign-in was cancelled in Orvane Pro.</translation>
    </message>
    <message>
        <source>Endereço desconhecido. Volte ao Orvane Pro.</source>
        <translation>Unknown address. Go back to Orvane Pro.</translation>
    </message>
    <message>
        <source>Este link não vale mais. Volte ao Orvane Pro e use a aba mais recente.</source>
        <translation>This link is no longer valid. Go back to Orvane Pro and use the most recent tab.</translation>
    </message>
    <message>
        <source>A conta do RIS não foi ligada.</source>
        <translation>The RIS account was not linked.</translation>
    </message>
    <message>
        <source>O login não foi concluído.</source>
        <translation>The sign-in was not completed.</translation>
    </message>
    <message>
        <source>Não consegui falar com o servidor da Brennic. Volte ao Orvane Pro e tente de novo.</source>
        <translation>I could not reach the Brennic server. Go back to Orvane Pro and try again.</translation>
    </message>
</context>
<context>
    <name>qd::view::AiScene</name>
    <message>
        <source>Abra o 3D de uma série primeiro.</source>
        <translation>Open a series in 3D first.</translation>
    </message>
    <message>
        <source>A máscara está vazia.</source>
        <translation>The mask is empty.</translation>
    </message>
</context>
<context>
    <name>qd::view::SliceView</name>
    <message>
        <source>Série anterior</source>
        <translation>Previous series</translation>
    </message>
    <message>
        <source>Próxima série</source>
        <translation>Next series</translation>
    </message>
    <message>
        <source>Série com o MetalZ (redução de artefato metálico): perto do metal a imagem é estimada. Confira os achados na série original e não meça HU na região corrigida.</source>
        <translation>Series with MetalZ (metal artifact reduction): near the metal the image is estimated. Check findings on the original series and do not measure HU in the corrected region.</translation>
    </message>
    <message>
        <source>Desligar o Zura neste quadro</source>
        <translation>Turn Zura off in this pane</translation>
    </message>
    <message>
        <source>Parênquima</source>
        <translation>Parenchyma</translation>
    </message>
    <message>
        <source>Desl.</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Suave</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Média</source>
        <comment>intensidade do realce</comment>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Forte</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>Extra forte</source>
        <translation>Extra strong</translation>
    </message>
    <message>
        <source>Vasos</source>
        <translation>Vessels</translation>
    </message>
    <message>
        <source>Não cria nem apaga dados.</source>
        <translation>Creates or deletes no data.</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Clique ou arraste para levar o corte até a linha</source>
        <translation>Click or drag to move the slice to the line</translation>
    </message>
    <message>
        <source>Axial</source>
        <translation>Axial</translation>
    </message>
    <message>
        <source>Sagital</source>
        <translation>Sagittal</translation>
    </message>
    <message>
        <source>Coronal</source>
        <translation>Coronal</translation>
    </message>
    <message>
        <source>Curvo</source>
        <translation>Curved</translation>
    </message>
    <message>
        <source>MPR curvo com cortes A, B e C: clique quantos pontos quiser ao longo da estrutura; a reconstrução se alinha a cada ponto. Duplo clique ou Enter termina (Alt+C).</source>
        <translation>Curved MPR with cross-sections A, B and C: click as many points as you like along the structure; the reconstruction follows each point. Double-click or Enter finishes (Alt+C).</translation>
    </message>
    <message>
        <source>Arraste uma série para fazer fusão/subtração</source>
        <translation>Drag a series here for fusion/subtraction</translation>
    </message>
    <message>
        <source>LUT e predefinições de janela</source>
        <translation>LUT and window presets</translation>
    </message>
    <message>
        <source>Fechar imagem</source>
        <translation>Close image</translation>
    </message>
    <message>
        <source>Valor %1</source>
        <translation>Value %1</translation>
    </message>
    <message>
        <source>Arraste o ponto para corrigir; com o contorno selecionado, duplo clique na linha põe um ponto; Delete logo depois de arrastar (ou botão direito › Apagar ponto) tira</source>
        <translation>Drag the point to correct it; with the contour selected, a double-click on the line adds a point; Delete right after dragging (or right-click › Delete point) removes it</translation>
    </message>
    <message>
        <source>Subtração</source>
        <translation>Subtraction</translation>
    </message>
    <message>
        <source>O contorno precisa de pelo menos 3 pontos; para apagar o contorno inteiro, Esc e depois Delete</source>
        <translation>The contour needs at least 3 points; to delete the whole contour, press Esc and then Delete</translation>
    </message>
    <message>
        <source>Texto na imagem</source>
        <translation>Text on image</translation>
    </message>
    <message>
        <source>Texto:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Parte do traço está fora da região calibrada; medida em pixels.</source>
        <translation>Part of the line is outside the calibrated region; measured in pixels.</translation>
    </message>
    <message>
        <source>Ocultar informações</source>
        <translation>Hide information</translation>
    </message>
    <message>
        <source>Mostrar informações</source>
        <translation>Show information</translation>
    </message>
    <message>
        <source>Enviar para o laudo</source>
        <translation>Send to the report</translation>
    </message>
    <message>
        <source>SUV calculado pela série %1</source>
        <translation>SUV computed through series %1</translation>
    </message>
</context>
<context>
    <name>qd::view::VolumeView</name>
    <message>
        <source>A reconstrução de angio-TC precisa de uma série de TC aberta no 3D.</source>
        <translation>The CT angiography reconstruction needs a CT series open in 3D.</translation>
    </message>
    <message>
        <source>Modo deve ser vasos, vasos_cranio, mip, sem_osso, osso ou reset.</source>
        <translation>Mode must be vasos, vasos_cranio, mip, sem_osso, osso or reset.</translation>
    </message>
    <message>
        <source>A separação de vasos e osso não combina com o volume do 3D.</source>
        <translation>The vessel and bone separation does not match the 3D volume.</translation>
    </message>
    <message>
        <source>Faltou memória para aplicar o corte. Feche outras séries e tente de novo.</source>
        <translation>Not enough memory to apply the cut. Close other series and try again.</translation>
    </message>
    <message>
        <source>Ângulo: %1°</source>
        <translation>Angle: %1°</translation>
    </message>
    <message>
        <source>Comprimento: %1 mm</source>
        <translation>Length: %1 mm</translation>
    </message>
    <message>
        <source>Clique em cima de uma estrutura do 3D (o fundo não tem onde medir).</source>
        <translation>Click on a structure of the 3D (the background has nothing to measure).</translation>
    </message>
    <message>
        <source>Comprimento no 3D: arraste até o outro ponto (ou clique nele).</source>
        <translation>Length in 3D: drag to the other point (or click it).</translation>
    </message>
    <message>
        <source>Ângulo no 3D: arraste (ou clique) até o vértice.</source>
        <translation>Angle in 3D: drag (or click) to the vertex.</translation>
    </message>
    <message>
        <source>Ângulo no 3D: clique no fim do segundo lado.</source>
        <translation>Angle in 3D: click the end of the second side.</translation>
    </message>
    <message>
        <source>Medida do 3D apagada.</source>
        <translation>3D measurement deleted.</translation>
    </message>
    <message>
        <source>Medidas do 3D apagadas.</source>
        <translation>3D measurements deleted.</translation>
    </message>
    <message>
        <source>Apagar</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Apagar esta medida (%1)?</source>
        <translation>Delete this measurement (%1)?</translation>
    </message>
    <message>
        <source>Apagar este ponto fixado?</source>
        <translation>Delete this pinned point?</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>Apagar %n medida(s)/ponto(s) do 3D?</source>
        <translation>
            <numerusform>Delete %n 3D measurement/point?</numerusform>
            <numerusform>Delete %n 3D measurements/points?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n medida(s)/ponto(s) do 3D apagado(s).</source>
        <translation>
            <numerusform>%n 3D measurement/point deleted.</numerusform>
            <numerusform>%n 3D measurements/points deleted.</numerusform>
        </translation>
    </message>
    <message>
        <source> · cinematográfico</source>
        <translation> · cinematic</translation>
    </message>
    <message>
        <source> · corte</source>
        <translation> · clipped</translation>
    </message>
    <message>
        <source> · granulado suavizado</source>
        <translation> · speckle smoothed</translation>
    </message>
    <message>
        <source> (editado)</source>
        <translation> (edited)</translation>
    </message>
    <message>
        <source>  Fase %1 / %2</source>
        <translation>  Phase %1 / %2</translation>
    </message>
    <message>
        <source>  (resolução ÷%1)</source>
        <translation>  (resolution ÷%1)</translation>
    </message>
    <message>
        <source>Este ultrassom não tem volume 3D: são imagens 2D separadas. Para a reconstrução do feto, o aparelho precisa enviar o volume 3D/4D (sonda volumétrica, exportar volume em DICOM).</source>
        <translation>This ultrasound has no 3D volume: it is separate 2D images. To reconstruct the fetus the scanner must send the 3D/4D volume (volume probe, export the volume as DICOM).</translation>
    </message>
    <message>
        <source>Só a região 3D</source>
        <translation>3D region only</translation>
    </message>
    <message>
        <source>Volume recortado (tesoura)</source>
        <translation>Volume cut (scissors)</translation>
    </message>
    <message>
        <source>Tesoura 3D ligada (Shift ao soltar: fica o de dentro)</source>
        <translation>3D scissors on (Shift on release: the inside stays)</translation>
    </message>
    <message>
        <source>Ctrl+arrastar: mover a luz · Tesoura 3D tira o que cobre o rosto</source>
        <translation>Ctrl+drag: move the light · 3D scissors remove what covers the face</translation>
    </message>
    <message>
        <source>Mesa e talas removidas</source>
        <translation>Table and splints removed</translation>
    </message>
    <message>
        <source>Removendo mesa e talas...</source>
        <translation>Removing table and splints...</translation>
    </message>
    <message>
        <source>O 3D precisa de OpenGL 3.2 ou mais novo, que esta máquina não oferece.</source>
        <translation>3D needs OpenGL 3.2 or newer, which this machine does not offer.</translation>
    </message>
</context>
</TS>
