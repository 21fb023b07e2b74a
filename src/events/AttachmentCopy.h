#pragma once

#include "AttachmentStore.h"

class QWidget;

// Copies an attachment into the Repository folder on a worker thread. The
// window stays responsive; a large file shows a progress dialog with Cancel.
AttachmentStore::CopyResult CopyIntoRepositoryWithProgress(QWidget *parent, const QString &appFolder,
                                                          const QString &sourcePath, int year, int month, int day,
                                                          const QTime &clock);
