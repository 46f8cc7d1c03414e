/*
 * Forwards the application's mix-file requests to three parts that share one MixFile: DefaultMix
 * for start-up and exit, MixDialogs for the Save and Load dialogs, and MixFile itself for loading
 * a named file.
 */
#include "CtrlPanel/MixFiles.h"

MixFiles::MixFiles(MessageSink& messages, FileDialogSink& files)
    : m_mix(messages), m_default(m_mix, messages), m_dialogs(m_mix, files, messages)
{
    m_default.SetDefaultMixPath();
}

void MixFiles::SetControllers(std::vector<PageController*> controllers)
{
    m_mix.SetControllers(std::move(controllers));
}

void MixFiles::SetCommandLinePath(const std::string& path)
{
    m_default.SetCommandLinePath(path);
}

void MixFiles::DisableWriteOnExit()
{
    m_default.DisableWriteOnExit();
}

bool MixFiles::LoadAtStart()
{
    m_default.LoadAtStart();
    // The result of the start-up load is read back through AppliedAtStart, not taken from
    // LoadAtStart.
    return m_default.AppliedAtStart();
}

bool MixFiles::SaveAtExit()
{
    return m_default.SaveAtExit();
}

bool MixFiles::RunLoadDialog()
{
    return m_dialogs.OnLoadMix(MixFile::kMagic) == MixLoadResult::Loaded;
}

void MixFiles::RunSaveDialog()
{
    m_dialogs.OnSaveMix(MixFile::kMagic);
}

bool MixFiles::LoadFile(const std::string& path)
{
    // A load that is not silent, with the default magic: rejections are shown to the user.
    return m_mix.LoadMixFile(path, false) == MixLoadResult::Loaded;
}
