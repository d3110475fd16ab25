// SPDX-License-Identifier: GPL-3.0-or-later
// Two functions as qmlcachegen writes them, their registers sorted. Only the declarations after
// Q_UNUSED(argumentsPtr) may move: the returns below must stay as they are.
 },{ 1, QMetaType::fromType<bool>(), {  }, 
    [](const QQmlPrivate::AOTCompiledContext *aotContext, void *dataPtr, void **argumentsPtr) {
        wrapCall(aotContext, dataPtr, argumentsPtr, [](const QQmlPrivate::AOTCompiledContext *aotContext, void **argumentsPtr) {
Q_UNUSED(aotContext)
Q_UNUSED(argumentsPtr)
QObject *r2_1;
QVariant r7_1;
bool r2_2;
// generate_LoadQmlContextPropertyLookup
while (!aotContext->loadSingletonLookup(3, &r2_1)) {
aotContext->initLoadScopeObjectPropertyLookup(7, []() { static const auto t = QMetaType::fromName("QQuickItem*"); return t; }());
if (aotContext->engine->hasError())
    return bool();
}
// generate_Ret
return r2_2;
});}
 },{ 3, QMetaType::fromType<QObject*>(), {  }, 
    [](const QQmlPrivate::AOTCompiledContext *aotContext, void *dataPtr, void **argumentsPtr) {
        wrapCall(aotContext, dataPtr, argumentsPtr, [](const QQmlPrivate::AOTCompiledContext *aotContext, void **argumentsPtr) {
Q_UNUSED(aotContext)
Q_UNUSED(argumentsPtr)
QObject *r2_1;
QUrl r2_2;
// generate_Ret
return r2_2;
return r2_1;
});}
