// Wiring that reaches past the windows and the model, once each way, so that
// the checks are seen to catch it. Never compiled.
void wire(ToolBoxControls &toolBox, DirControls &browser, AppState &state)
{
    m_state.Baudrate = 9600;
    toolBox.Combo1 = nullptr;
}
